// Themed controls and dialogs that behave, in the real window: drop-down lists sized and coloured like
// the text boxes, sliders and check boxes in the theme's colours, Esc closing each dialog, and the
// library's detail dialog keeping its tab bar in place when the tabs differ in height.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, launchApp, newSandbox, serviceBinary, startService } from './lib/app.mjs';

const built = existsSync(serviceBinary);
const skip = !built && 'lingvale-service is not built';
let sandbox;
let service;
let app;

async function post(path, body) {
  const res = await fetch(service.url + path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  const text = await res.text();
  assert.ok(res.ok, `${path}: ${res.status} ${text}`);
  return JSON.parse(text);
}
const css = (selector) => app.find(selector);
const all = (selector) => app.driver.findElements(By.css(selector));
async function clickText(tag, text) {
  const el = await app.until(async () => {
    const found = await app.driver.findElements(By.xpath(`//${tag}[normalize-space(.)=${JSON.stringify(text)}]`));
    return found[0] ?? null;
  }, `${tag} "${text}"`);
  await app.click(el);
}
const clickCss = async (selector) => app.click(await css(selector));
const style = (selector, props) => app.driver.executeScript(
  `const el = document.querySelector(arguments[0]); const s = getComputedStyle(el);
   return Object.fromEntries(arguments[1].map((p) => [p, p === 'height' ? el.getBoundingClientRect().height : s.getPropertyValue(p)]));`,
  selector, props);
const pressEscape = () => app.driver.actions().sendKeys(Key.ESCAPE).perform();

before(async () => {
  if (!built) return;
  sandbox = await newSandbox('controls');
  service = await startService(sandbox);
  await post('/auth/register', { email: 'lin@clinic.test', password: 'correct horse battery', name: 'Dr. Lin Qing' });
  const { access_token } = await post('/auth/login', { email: 'lin@clinic.test', password: 'correct horse battery' });
  app = await launchApp(sandbox);
  await eventually('the first sign-in check', async () => (await app.driver.executeScript('return location.pathname')) === '/login');
  const r = await app.evalAsync('localStorage.setItem("lgv_token", args[0]); localStorage.setItem("lgv_locale", "en"); return true;', access_token);
  assert.ok(r.ok, r.error);
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

test('a drop-down list has the height and ground of a text box', { skip }, async () => {
  await app.open('/acupoints');
  await eventually('the meridian choice', async () => (await all('select[name="acupoint-meridian"] option')).length > 1);
  const props = ['height', 'background-color', 'border-top-color', 'font-size'];
  const input = await style('input[name="acupoint-search"]', props);
  const select = await style('select[name="acupoint-meridian"]', props);
  assert.deepEqual(select, input);
  assert.ok(Math.abs(input.height - 38) <= 1.5, `input height ${input.height}`);
  assert.equal(input['background-color'], 'rgb(235, 227, 212)');

  await app.open('/patients');
  await clickText('button', '+ New Patient');
  await css('[data-testid="patient-form"]');
  const gender = await style('[data-testid="patient-form"] select[name="gender"]', props);
  const first = await style('[data-testid="patient-form"] input[name="first_name"]', props);
  assert.deepEqual(gender, first);
  await app.screenshot('controls-patient-form-en');
});

test('Esc closes the patient form without saving', { skip }, async () => {
  await app.open('/patients');
  await clickText('button', '+ New Patient');
  const first = await css('[data-testid="patient-form"] input[name="first_name"]');
  await first.sendKeys('Ann');
  await (await css('[data-testid="patient-form"] input[name="last_name"]')).sendKeys('Lee');
  await pressEscape();
  await eventually('the form to close', async () => (await all('[data-testid="patient-form"]')).length === 0);
  const listed = await app.invoke('list_patients');
  assert.ok(listed.ok, listed.error);
  assert.deepEqual(listed.value, []);
});

test('the detail dialog keeps its tab bar in place, and Esc closes the library dialogs', { skip }, async () => {
  await app.open('/knowledge');
  await clickText('button', 'Formulas');
  await clickText('button', 'Minor Bupleurum');
  await clickCss('[data-testid="knowledge-result"]');
  await eventually('the record', async () => (await all('[data-testid="knowledge-detail"] [role="tab"]')).length === 3);
  const place = () => app.driver.executeScript(
    `const bar = document.querySelector('[data-testid="knowledge-detail-tabs"]').getBoundingClientRect();
     const card = document.querySelector('[data-testid="knowledge-detail-card"]').getBoundingClientRect();
     return { bar: bar.top, card: card.top, height: card.height };`);
  const first = await place();
  const heights = new Set([first.height]);
  for (const tab of await all('[data-testid="knowledge-detail"] [role="tab"]')) {
    await app.click(tab);
    const now = await place();
    heights.add(now.height);
    assert.equal(now.bar, first.bar);
    assert.equal(now.card, first.card);
  }
  assert.ok(heights.size > 1, 'the tabs of this record differ in height');
  await app.screenshot('controls-detail-clinical-en');
  await pressEscape();
  await eventually('the detail dialog to close', async () => (await all('[data-testid="knowledge-detail"]')).length === 0);

  await clickText('button', 'Classics');
  await clickText('button', 'wind-cold cough');
  await clickCss('[data-testid="knowledge-result"]');
  await css('[data-testid="classic-excerpt"]');
  await pressEscape();
  await eventually('the passage dialog to close', async () => (await all('[data-testid="classic-excerpt"]')).length === 0);
});

test('sliders and check boxes take the theme colours; the moisture slider shows its gradient', { skip }, async () => {
  await app.open('/consultation');
  await css('textarea[name="chief-complaint"]');
  const pain = await style('input[name="pain-pre"]', ['-webkit-appearance', 'accent-color']);
  assert.deepEqual(pain, { '-webkit-appearance': 'none', 'accent-color': 'rgb(168, 55, 40)' });
  await clickCss('[data-testid="step-tab-2"]');
  const moisture = await style('input[name="moisture"]', ['-webkit-appearance', 'background-image']);
  assert.equal(moisture['-webkit-appearance'], 'none');
  assert.match(moisture['background-image'], /linear-gradient/);
  await app.screenshot('controls-tongue-en');
  await clickCss('[data-testid="step-tab-4"]');
  assert.equal((await style('input[name="pregnant"]', ['accent-color']))['accent-color'], 'rgb(168, 55, 40)');
});

test('the keyboard focus ring is the theme gold', { skip }, async () => {
  await app.open('/classics');
  const box = await css('input[name="classics-search"]');
  await box.sendKeys('咳嗽');
  await app.driver.actions().sendKeys(Key.TAB).perform();
  const ring = await app.driver.executeScript(
    'const s = getComputedStyle(document.activeElement); return [document.activeElement.type, s.outlineStyle, s.outlineColor];');
  assert.deepEqual(ring, ['submit', 'solid', 'rgb(184, 153, 104)']);
});

// Every screen built so far, in both languages: each drop-down list is sized like a text box, and a
// screenshot of each is kept for a look.
const SCREENS = ['/patients', '/consultation', '/schedule', '/knowledge', '/herbs', '/formulas', '/acupoints', '/classics',
  '/analytics', '/settings', '/account'];
test('every screen shows only themed drop-down lists, in both languages', { skip }, async () => {
  for (const locale of ['en', 'zh']) {
    await app.evalAsync('localStorage.setItem("lgv_locale", args[0]); return true;', locale);
    for (const screen of SCREENS) {
      await app.open(screen);
      await eventually(`${screen} to settle`, async () =>
        app.driver.executeScript('return !document.body.innerText.includes("Loading") && !document.body.innerText.includes("加载中")'));
      const odd = await app.driver.executeScript(
        `return [...document.querySelectorAll('select')].map((s) => {
           const st = getComputedStyle(s);
           return { name: s.name, height: s.getBoundingClientRect().height, ground: st.backgroundColor, look: st.webkitAppearance };
         }).filter((s) => Math.abs(s.height - 38) > 1.5 || s.ground !== 'rgb(235, 227, 212)' || s.look !== 'none');`);
      assert.deepEqual(odd, [], `${screen} (${locale})`);
      await app.screenshot(`screen-${screen.slice(1)}-${locale}`);
    }
  }
});
