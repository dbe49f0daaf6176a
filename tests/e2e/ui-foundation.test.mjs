// The UI's foundation in the real window against lingvale-service: registration and sign-in, the
// sign-in guard, the language switch across a restart, the zoom keys, and screenshots of both languages.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, test } from 'node:test';
import { Key } from 'selenium-webdriver';
import { eventually, launchApp, newSandbox, startService } from './lib/app.mjs';

const USER = { name: 'Dr. Lin Qing', email: 'lin.qing@clinic.test', password: 'ginseng-88' };

describe('sign-in, layout and language in the real window', () => {
  let sandbox;
  let service;
  let app;

  const path = () => app.driver.executeScript('return location.pathname');
  const atPath = (want) => eventually(`the page at ${want}`, async () => (await path()) === want);
  const storage = (key) => app.driver.executeScript('return localStorage.getItem(arguments[0])', key);
  const text = (css) => app.find(css).then((el) => el.getText());

  async function byText(tag, label) {
    return app.until(async () => {
      const found = await app.driver.executeScript(
        `return [...document.querySelectorAll(arguments[0])].find((e) => e.textContent.trim() === arguments[1]) || null`,
        tag, label);
      return found || false;
    }, `a ${tag} reading ${label}`);
  }

  async function type(placeholder, value) {
    const input = await app.find(`input[placeholder="${placeholder}"]`);
    await input.clear();
    await input.sendKeys(value);
  }

  async function patientListShown() {
    await atPath('/patients');
    await app.find('[data-testid="patients-page"]');
  }

  before(async () => {
    sandbox = await newSandbox('ui-foundation');
    service = await startService(sandbox);
    app = await launchApp(sandbox);
  });

  after(async () => {
    await app?.quit();
    await service?.stop();
    await sandbox?.dispose();
  });

  test('starts on the sign-in page without a token', async () => {
    await atPath('/login');
    assert.equal(await text('h1'), 'Sign in to Lingvale');
    assert.equal(await app.driver.executeScript('return document.documentElement.lang'), 'en');
    await app.screenshot('ui-login-en');
  });

  test('a 7-character sign-up password is stopped by the form; 8 or more register and sign in', async () => {
    await (await byText('button', 'Sign Up')).click();
    await type('Full Name', USER.name);
    await type('Email', USER.email);
    await type('Password', 'short-7');
    await (await app.find('button[type="submit"]')).click();
    assert.equal(await app.driver.executeScript('return document.querySelector("input[type=password]").validity.tooShort'), true);
    assert.equal(await path(), '/login');
    assert.equal(await storage('lgv_token'), null);

    await type('Password', USER.password);
    await (await app.find('button[type="submit"]')).click();
    await patientListShown();
    assert.ok(await storage('lgv_token'));
    await eventually('the practitioner name in the header', async () =>
      (await app.driver.executeScript('return document.querySelector("[data-testid=user-name]")?.textContent')) === USER.name);
    await app.screenshot('ui-patients-empty-en');
  });

  test('log-out forgets the token and returns to sign-in; signing in again lands on the patient list', async () => {
    await (await byText('button', 'Log Out')).click();
    await atPath('/login');
    assert.equal(await storage('lgv_token'), null);

    await type('Email', USER.email);
    await type('Password', 'wrong-password');
    await (await app.find('button[type="submit"]')).click();
    const alert = await app.find('[role="alert"]');
    assert.ok((await alert.getText()).length > 0);
    assert.equal(await path(), '/login');

    await type('Password', USER.password);
    await (await app.find('button[type="submit"]')).click();
    await patientListShown();
  });

  test('the language switch applies at once and survives a restart', async () => {
    await (await app.find('button[title="简体中文"]')).click();
    await byText('button', '退出登录');
    assert.equal(await app.driver.executeScript('return document.documentElement.lang'), 'zh-CN');
    assert.equal(await storage('lgv_locale'), 'zh');
    await app.screenshot('ui-patients-empty-zh');

    await app.quit();
    app = await launchApp(sandbox);
    await patientListShown();
    await byText('button', '退出登录');
    assert.equal(await app.driver.executeScript('return document.documentElement.lang'), 'zh-CN');

    await (await byText('button', '退出登录')).click();
    await atPath('/login');
    assert.equal(await text('h1'), '登录到青岚');
    await app.screenshot('ui-login-zh');
    await (await byText('button', 'EN')).click();
    assert.equal(await text('h1'), 'Sign in to Lingvale');
  });

  test('a stored token that the service refuses sends the user to sign-in and is removed', async () => {
    await app.driver.executeScript('localStorage.setItem("lgv_token", "not-a-real-token")');
    await app.open('/patients');
    await atPath('/login');
    await eventually('the refused token to be removed', async () => (await storage('lgv_token')) === null);
  });

  test('Ctrl with = - 0 zooms the page in steps of 0.1 and remembers it', async () => {
    const zoom = () => app.driver.executeScript('return document.documentElement.style.zoom');
    const press = async (key) => {
      await app.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
    };
    assert.equal(await zoom(), '');
    await press('=');
    await eventually('zoom 1.1', async () => (await zoom()) === '1.1');
    assert.equal(await storage('lgv_zoom'), '1.1');
    await press('-');
    await press('-');
    await eventually('zoom 0.9', async () => (await zoom()) === '0.9');
    assert.equal(await storage('lgv_zoom'), '0.9');
    await press('0');
    await eventually('zoom removed', async () => (await zoom()) === '');
    assert.equal(await storage('lgv_zoom'), '1');
  });

  test('"Continue with Google" is refused by the host, opens the web site in the browser and shows the note', async () => {
    await atPath('/login');
    await (await byText('button', 'Continue with Google')).click();
    await eventually('the web site handed to the system browser', async () =>
      (await readFile(sandbox.xdgOpenLog, 'utf8').catch(() => '')).includes('https://lingvale.example/en'));
    assert.match(await text('[data-testid="google-note"]'), /lingvale\.example\/account/);
    assert.equal(await app.driver.executeScript('return location.origin + location.pathname'), 'lgv://localhost/login');
  });

  test('the sidebar lists a patient created through the host, with the filter', async () => {
    await type('Email', USER.email);
    await type('Password', USER.password);
    await (await app.find('button[type="submit"]')).click();
    await patientListShown();
    const created = await app.invoke('create_patient', { data: { name: 'Wang Fang', gender: 'female' } });
    assert.ok(created.ok, created.error);
    await app.open('/schedule');
    await app.find('[data-testid="patient-sidebar"]');
    // textContent: WebKitWebDriver's visible-text reading skips the rows of the scrolling list.
    const sidebarText = () => app.driver.executeScript('return document.querySelector("[data-testid=patient-sidebar]").textContent');
    await eventually('Wang Fang in the sidebar', async () => (await sidebarText()).includes('Wang Fang'));
    await type('Search by name...', 'WANG');
    assert.match(await sidebarText(), /Wang Fang/);
    await type('Search by name...', 'zz');
    await eventually('the no-match line', async () => (await sidebarText()).includes('No patients match your search.'));
    await app.screenshot('ui-sidebar-no-match');
  });
});
