// The reference library and the analytics page in the real window against the stand-in service: the hub's
// four tabs with a result's detail, the acupoints page's meridian filter, a formula comparison, a classical
// passage, and the analytics page counting this account's consultations. In English and in Chinese.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, newSandbox, serviceBinary, startService } from './lib/app.mjs';
import { launchSignedIn } from './lib/signin.mjs';

const built = existsSync(serviceBinary);
const skip = !built && 'lingvale-service is not built';
let sandbox;
let service;
let app;

const css = (selector) => app.find(selector);
const all = (selector) => app.driver.findElements(By.css(selector));
async function click(selector) {
  const el = await css(selector);
  await app.driver.executeScript('arguments[0].scrollIntoView({block: "center"})', el);
  await app.click(el);
}
async function clickText(tag, text) {
  const el = await app.until(async () => {
    const found = await app.driver.findElements(By.xpath(`//${tag}[normalize-space(.)=${JSON.stringify(text)}]`));
    return found[0] ?? null;
  }, `${tag} "${text}"`);
  await app.driver.executeScript('arguments[0].scrollIntoView({block: "center"})', el);
  await app.click(el);
}
async function type(selector, text) {
  const el = await css(selector);
  await el.clear();
  await el.sendKeys(text);
}
const textOf = async (selector) => (await css(selector)).getText();
async function choose(selector, value) {
  await app.driver.executeScript(
    `const s = document.querySelector(arguments[0]);
     Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(s, arguments[1]);
     s.dispatchEvent(new Event('change', { bubbles: true }));`, selector, value);
}
async function openIn(locale, path, ready) {
  await app.evalAsync('localStorage.setItem("lgv_locale", args[0]); return true;', locale);
  await app.open(path);
  await css(ready);
}

before(async () => {
  if (!built) return;
  sandbox = await newSandbox('library');
  service = await startService(sandbox);
  ({ app } = await launchSignedIn(sandbox, service));
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

// Per tab: the example clicked, what its first result shows, and the detail dialog's heading.
const HUB = {
  en: {
    acupoints: ['ST36', 'ST36', 'Leg Three Miles'],
    herbs: ['Astragalus', 'Astragalus', 'Astragalus'],
    formulas: ['Minor Bupleurum', 'Minor Bupleurum', 'Minor Bupleurum'],
    classics: ['wind-cold cough', '《'],
  },
  zh: { acupoints: ['足三里', 'ST36', '足三里'], herbs: ['黄芪', '黄芪', '黄芪'], formulas: ['小柴胡汤', '小柴胡汤', '小柴胡汤'], classics: ['咳嗽风寒', '《'] },
};

for (const locale of ['en', 'zh']) {
  test(`the hub searches each tab and opens a result in ${locale}`, { skip }, async () => {
    await openIn(locale, '/knowledge', '[data-testid="knowledge-page"]');
    for (const [tab, [example, expected, heading]] of Object.entries(HUB[locale])) {
      await click(`[data-testid="knowledge-tab-${tab}"]`);
      await clickText('button', example);
      await eventually(`${tab} results`, async () => (await all('[data-testid="knowledge-result"]')).length > 0);
      const results = await all('[data-testid="knowledge-result"]');
      assert.ok(results.length <= 10 || tab === 'classics', `${tab}: ${results.length} results`);
      assert.match(await results[0].getText(), new RegExp(expected));
      await app.screenshot(`library-hub-${tab}-${locale}`);
      await results[0].click();
      if (tab === 'classics') {
        const passage = await textOf('[data-testid="classic-excerpt-text"]');
        assert.ok(passage.length > 10, passage);
        await app.screenshot(`library-hub-passage-${locale}`);
        await click('[data-testid="classic-excerpt"] button[aria-label="Close"]');
      } else {
        await eventually(`${tab} detail`, async () => (await all('[data-testid="knowledge-detail"] [role="tab"]')).length === 3);
        assert.match(await textOf('[data-testid="knowledge-detail-title"]'), new RegExp(heading));
        await app.screenshot(`library-hub-detail-${tab}-${locale}`);
        await click('[data-testid="knowledge-detail"] button[aria-label="Close"]');
      }
      await eventually('the dialog to close', async () => (await all('[role="dialog"]')).length === 0);
    }
  });

  test(`herbs, formulas, acupoints and classics pages in ${locale}`, { skip }, async () => {
    await openIn(locale, '/herbs', '[data-testid="herb-card"]');
    const herbs = await all('[data-testid="herb-card"]');
    assert.ok(herbs.length > 50, `${herbs.length} herbs`);
    await type('input[name="herb-search"]', locale === 'en' ? 'Astragalus' : '黄芪');
    await click('[data-testid="herbs-page"] button[type="submit"]');
    await eventually('one herb', async () => (await all('[data-testid="herb-card"]')).length === 1);
    await click('[data-testid="herb-card"]');
    assert.match(await textOf('[data-testid="herb-card"]'), locale === 'en' ? /Dosage：/ : /用量：/);
    await app.screenshot(`library-herbs-${locale}`);

    // Points of one meridian only.
    await openIn(locale, '/acupoints', '[data-testid="acupoint-card"]');
    await eventually('the meridian choice', async () => (await all('select[name="acupoint-meridian"] option')).length === 15);
    await choose('select[name="acupoint-meridian"]', '足阳明胃经 Stomach (ST)');
    await click('[data-testid="acupoints-page"] button[type="submit"]');
    await eventually('stomach points only', async () => {
      const cards = await all('[data-testid="acupoint-card"]');
      if (cards.length === 0) return false;
      const texts = await Promise.all(cards.map((c) => c.getText()));
      return texts.every((t) => /ST\d+/.test(t));
    });
    await app.screenshot(`library-acupoints-${locale}`);

    // Two formulas side by side.
    await openIn(locale, '/formulas', '[data-testid="formula-card"]');
    await clickText('button', locale === 'en' ? 'Compare' : '比较');
    await type('input[name="formula-a"]', ' 小柴胡汤 ');
    await type('input[name="formula-b"]', '大柴胡汤');
    await click('[data-testid="compare-button"]');
    await css('[data-testid="compare-result"]');
    const headings = await all('[data-testid="compare-heading"]');
    assert.deepEqual(await Promise.all(headings.map((h) => h.getText())), ['小柴胡汤', '大柴胡汤']);
    assert.ok((await textOf('[data-testid="shared-herbs"]')).includes('柴胡'));
    await app.screenshot(`library-compare-${locale}`);

    await openIn(locale, '/classics', '[data-testid="classics-page"]');
    await clickText('button', '咳嗽风寒');
    await css('[data-testid="classic-hit"]');
    assert.match(await textOf('[data-testid="relevance-label"]'), /^\d+%$/);
    assert.equal((await all('[data-testid="classic-examples"]')).length, 0);
    await click('[data-testid="classic-hit"]');
    assert.match(await textOf('[data-testid="classic-hit"]'), /现代解读：/);
    await app.screenshot(`library-classics-${locale}`);
  });
}

// In English the detail dialog shows the records' English twins: no Han character in a field that has one.
const HAN = /\p{Script=Han}/u;
async function detailFields(tabLabel, fields) {
  await clickText('button', tabLabel);
  await eventually(`the ${tabLabel} tab`, async () => (await all(`[data-testid="knowledge-detail"] [data-field="${fields[0]}"]`)).length > 0);
  // Each field's value is what follows its label.
  return app.driver.executeScript(
    `return Object.fromEntries(arguments[0].map((name) => {
       const field = document.querySelector('[data-testid="knowledge-detail"] [data-field="' + name + '"]');
       return [name, field ? [...field.children].slice(1).map((c) => c.innerText).join(' ') : null];
     }));`, fields);
}
async function openDetail(tab, example) {
  await click(`[data-testid="knowledge-tab-${tab}"]`);
  await clickText('button', example);
  await eventually(`${tab} results`, async () => (await all('[data-testid="knowledge-result"]')).length > 0);
  await app.click((await all('[data-testid="knowledge-result"]'))[0]);
  await eventually(`${tab} detail`, async () => (await all('[data-testid="knowledge-detail"] [role="tab"]')).length === 3);
}
function assertEnglish(values) {
  for (const [name, value] of Object.entries(values)) {
    assert.ok(value, `${name} is shown`);
    assert.doesNotMatch(value, HAN, `${name}: ${value}`);
  }
}

test('the detail dialog shows English twins in English', { skip }, async () => {
  await openIn('en', '/knowledge', '[data-testid="knowledge-page"]');
  await openDetail('formulas', 'Minor Bupleurum');
  assert.match(await textOf('[data-testid="knowledge-detail-title"]'), /Minor Bupleurum/);
  const usage = await detailFields('Usage', ['detail.dosageForm', 'detail.preparation']);
  assertEnglish(usage);
  assert.match(usage['detail.dosageForm'], /Decoction/);
  assertEnglish(await detailFields('Clinical', ['detail.symptoms', 'detail.modifications', 'detail.relatedFormulas']));
  // A composition's doses have no twin in the stand-in's data ("4 枚"), so only its herbs are English.
  const overview = await detailFields('Overview', ['detail.composition', 'detail.actions']);
  assertEnglish({ 'detail.actions': overview['detail.actions'] });
  assert.match(overview['detail.composition'], /^Chai Hu 24 g/);
  await app.screenshot('library-detail-formula-twins-en');
  await click('[data-testid="knowledge-detail"] button[aria-label="Close"]');
  await eventually('the dialog to close', async () => (await all('[role="dialog"]')).length === 0);

  await openDetail('acupoints', 'ST36');
  const needling = await detailFields('Needling', ['detail.needlingDepth', 'detail.moxibustion', 'detail.combinations']);
  assertEnglish(needling);
  assert.match(needling['detail.needlingDepth'], /cun/);
  await app.screenshot('library-detail-acupoint-twins-en');
  await click('[data-testid="knowledge-detail"] button[aria-label="Close"]');
  await eventually('the dialog to close', async () => (await all('[role="dialog"]')).length === 0);
});

// Two consultations through the consultation page: one for a stored patient (the request carries the
// patient's gender and age, so the service counts one patient) and one without a patient.
async function consult(path) {
  await openIn('en', path, 'textarea[name="chief-complaint"]');
  if (path.includes('/patients/')) await css('[data-testid="consult-patient"]');
  await type('textarea[name="chief-complaint"]', 'Insomnia and palpitations for three weeks');
  await click('[data-testid="step-tab-1"]');
  const symptom = await css('input[name="symptom"]');
  for (const s of ['insomnia', 'palpitations', 'fatigue']) await symptom.sendKeys(s, Key.ENTER);
  await click('[data-testid="step-tab-4"]');
  await click('[data-testid="consult-submit"]');
  await css('[data-testid="diagnosis-panel"]');
}

test('the analytics page counts two consultations', { skip }, async () => {
  const created = await app.invoke('create_patient', { data: { name: 'Ann Lee', gender: 'female', dob: '1980-03-15' } });
  assert.ok(created.ok, created.error);
  await consult(`/patients/${created.value.id}/visits/new`);
  await consult('/consultation');
  for (const locale of ['en', 'zh']) {
    await openIn(locale, '/analytics', '[data-testid="tile-total-visits"]');
    assert.match(await textOf('[data-testid="tile-total-visits"]'), /^2\s*总就诊次数$/);
    assert.match(await textOf('[data-testid="tile-month-visits"]'), /^2\s*本月就诊$/);
    assert.match(await textOf('[data-testid="tile-patients"]'), /^1\s*患者总数$/);
    assert.match(await textOf('[data-testid="top-formulas"]'), /2次 \(100(\.0)?%\)/);
    const points = await all('[data-testid="trend-point"]');
    assert.equal(points.length, 6);
    assert.match(await points[5].getText(), /^2/);
    await app.screenshot(`analytics-${locale}`);
  }
});
