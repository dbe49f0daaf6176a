// The desktop shell in its real window: the window itself, the lgv:// scheme, the page bridge and
// what survives a restart.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readFile, symlink, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { eventually, launchApp, newSandbox } from './lib/app.mjs';

const TITLE = 'Lingvale / 青岚';

describe('the shell window', () => {
  let sandbox;
  let app;

  before(async () => {
    sandbox = await newSandbox('shell');
    app = await launchApp(sandbox);
  });

  after(async () => {
    await app?.quit();
    await sandbox?.dispose();
  });

  test('opens one 1280 × 800 window titled "Lingvale / 青岚" on lgv://localhost/', async () => {
    assert.equal(await app.driver.executeScript('return performance.getEntriesByType("navigation")[0].name'),
      'lgv://localhost/');
    assert.equal(await app.driver.getTitle(), TITLE);
    const rect = await app.driver.manage().window().getRect();
    assert.deepEqual([rect.width, rect.height], [1280, 800]);
    assert.deepEqual(await app.driver.executeScript('return [innerWidth, innerHeight]'), [1280, 800]);
    // The X window itself carries the title (not only the document).
    const { stdout } = await promisify(execFile)('xwininfo', ['-root', '-tree']);
    const line = stdout.split('\n').find((l) => l.includes(`"${TITLE}"`));
    assert.ok(line, `no X window named ${TITLE}:\n${stdout}`);
    assert.match(line, /\b1280x800\+/);
    await app.until(async () => app.driver.executeScript(
      'return document.getElementById("root").childElementCount > 0'), 'the UI to render');
    const file = await app.screenshot('shell-window');
    assert.ok((await readFile(file)).subarray(1, 4).toString() === 'PNG');
  });

  test('can be resized below its start size (no minimum size)', async () => {
    const win = app.driver.manage().window();
    await win.setRect({ width: 900, height: 600 });
    await eventually('the page to follow the window size', async () => {
      const [w, h] = await app.driver.executeScript('return [innerWidth, innerHeight]');
      return w === 900 && h === 600;
    });
    await win.setRect({ width: 1280, height: 800 });
    await eventually('the window back at 1280 × 800', async () => {
      const [w, h] = await app.driver.executeScript('return [innerWidth, innerHeight]');
      return w === 1280 && h === 800;
    });
  });

  test('answers "/" and a client route such as /patients/detail?id=x with the entry document', async () => {
    const r = await app.evalAsync(`
      const get = async (p) => { const res = await fetch(p); return [res.status, res.headers.get('content-type'), await res.text()]; };
      return [await get('/'), await get('/index.html'), await get('/patients/detail?id=x'), await get('/mountains')];`);
    assert.ok(r.ok, r.error);
    const [root, index, route, mountains] = r.value;
    assert.equal(root[0], 200);
    assert.equal(root[1], 'text/html');
    assert.match(root[2], /<div id="root"><\/div>/);
    for (const other of [index, route, mountains]) assert.deepEqual(other, root);

    // Loading the route itself: the document came from that address (the UI may then move on, e.g. to
    // its sign-in page, with history.pushState).
    await app.open('/patients/detail?id=x');
    assert.equal(await app.driver.executeScript('return performance.getEntriesByType("navigation")[0].name'),
      'lgv://localhost/patients/detail?id=x');
    assert.equal(await app.driver.getTitle(), TITLE);
    assert.ok(await app.driver.executeScript('return !!document.getElementById("root")'));
    await app.open('/');
  });

  test('serves built files with their content types, percent-decoded, unchanged', async () => {
    const r = await app.evalAsync(`
      const css = document.querySelector('link[rel="stylesheet"][href^="/"]').getAttribute('href');
      const js = document.querySelector('script[type="module"][src^="/"]').getAttribute('src');
      const get = async (p) => { const res = await fetch(p); return [res.status, res.headers.get('content-type'), await res.text()]; };
      const encoded = css.replace(/-/g, '%2D');
      return { css: await get(css), cssEncoded: await get(encoded), js: await get(js), encodedDiffers: encoded !== css,
               policy: (await fetch('/')).headers.get('content-security-policy') };`);
    assert.ok(r.ok, r.error);
    assert.equal(r.value.css[0], 200);
    assert.equal(r.value.css[1], 'text/css');
    assert.equal(r.value.js[1], 'text/javascript');
    assert.ok(r.value.encodedDiffers, 'the style sheet name has no "-" to encode');
    assert.deepEqual(r.value.cssEncoded, r.value.css);
    // The page's Content-Security-Policy rides on the entry document (page-policy.test.mjs reads it).
    assert.match(r.value.policy ?? '', /^default-src 'none';/);
  });

  test('invoke rejects framework commands with the exact not-allowed text, as a plain string', async () => {
    const r = await app.invoke('plugin:shell|open', { path: 'https://example.com/' });
    assert.deepEqual(r, { ok: false, error: 'Command plugin:shell|open not allowed by ACL', errorType: 'string' });
  });

  test('invoke rejects an unknown command with the exact not-found text', async () => {
    for (const name of ['no_such_command', 'List_Patients']) {
      const r = await app.invoke(name);
      assert.deepEqual(r, { ok: false, error: `Command ${name} not found`, errorType: 'string' });
    }
  });

  test('invoke("list_patients") resolves [] on a fresh data folder; parallel calls settle each', async () => {
    assert.deepEqual(await app.invoke('list_patients'), { ok: true, value: [] });
    const r = await app.evalAsync(`
      const calls = Array.from({ length: 20 }, (_, i) => i % 2
        ? window.__LGV__.invoke('list_patients')
        : window.__LGV__.invoke('no_such_command').catch((e) => e));
      return await Promise.all(calls);`);
    assert.ok(r.ok, r.error);
    r.value.forEach((v, i) => assert.deepEqual(v, i % 2 ? [] : 'Command no_such_command not found'));
  });

  test('the channel answers malformed messages with an error envelope and keeps serving', async () => {
    const r = await app.evalAsync(`
      const post = (m) => window.webkit.messageHandlers.lgv.postMessage(m).then((t) => JSON.parse(t));
      return [await post(42), await post('not json'), await post('{"args":{}}'), await window.__LGV__.invoke('list_patients')];`);
    assert.ok(r.ok, r.error);
    const [notText, notJson, noName, after] = r.value;
    assert.deepEqual(notText, { ok: false, error: 'invalid request: expected one JSON text' });
    for (const reply of [notJson, noName]) {
      assert.equal(reply.ok, false);
      assert.match(reply.error, /^invalid request: /);
    }
    assert.deepEqual(after, []);
  });

  test('convertFileSrc builds an "asset" address that nothing serves', async () => {
    const r = await app.evalAsync(`
      const a = window.__LGV__.convertFileSrc('/tmp/cards/p 1_front.png');
      const b = window.__LGV__.convertFileSrc('/tmp/x.png', 'other');
      const loaded = await new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve(true);
        img.onerror = () => resolve(false);
        img.src = a;
      });
      return [a, b, loaded];`);
    assert.ok(r.ok, r.error);
    assert.deepEqual(r.value, ['asset://localhost/%2Ftmp%2Fcards%2Fp%201_front.png', 'other://localhost/%2Ftmp%2Fx.png', false]);
  });

  test('a stored card photo loads over lgv-card; other files and "asset" addresses load nothing', async () => {
    // A 1 × 1 PNG.
    const png = [...Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64')];
    const created = await app.invoke('create_patient', { data: { name: 'Card Holder' } });
    assert.ok(created.ok, created.error);
    const id = created.value.id;
    const saved = await app.invoke('save_insurance_card', { patientId: id, side: 'front', fileBytes: png, extension: 'png' });
    assert.ok(saved.ok, saved.error);
    const updated = await app.invoke('update_patient', { id, data: { insurance_card_front: saved.value } });
    assert.ok(updated.ok, updated.error);
    const path = await app.invoke('get_insurance_card_path', { patientId: id, side: 'front' });
    assert.ok(path.ok, path.error);
    assert.ok(path.value.endsWith(`/cards/${saved.value}`), path.value);
    // The same picture outside the cards folder, behind a link in it, and in a subfolder of it.
    const cards = dirname(path.value);
    const outside = join(dirname(cards), 'outside.png');
    await writeFile(outside, Buffer.from(png));
    await symlink(outside, join(cards, 'link_front.png'));
    await mkdir(join(cards, 'sub'));
    await writeFile(join(cards, 'sub', 'deep_front.png'), Buffer.from(png));
    const r = await app.evalAsync(`
      const [card, cards, outside] = args;
      const load = (src) => new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve(img.naturalWidth);
        img.onerror = () => resolve(0);
        img.src = src;
      });
      const card_ = (p) => load(window.__LGV__.convertFileSrc(p, 'lgv-card'));
      return {
        card: await card_(card),
        asset: await load(window.__LGV__.convertFileSrc(card)),
        outside: await card_(outside),
        dotdot: await card_(cards + '/../outside.png'),
        link: await card_(cards + '/link_front.png'),
        sub: await card_(cards + '/sub/deep_front.png'),
        missing: await card_(cards + '/nobody_front.png'),
      };`, path.value, cards, outside);
    assert.ok(r.ok, r.error);
    assert.deepEqual(r.value, { card: 1, asset: 0, outside: 0, dotdot: 0, link: 0, sub: 0, missing: 0 });
  });

  test('keeps the main frame on the app; web links and window.open go to the system browser', async () => {
    // A script navigation to a foreign address is refused and opens nothing.
    await app.driver.executeScript('location.href = "https://example.com/away"');
    await app.driver.executeScript('location.href = "file:///etc/hostname"');
    // A clicked link and a window.open from a click go to xdg-open.
    await app.driver.executeScript(`
      const a = document.createElement('a');
      a.id = 'e2e-link'; a.href = 'https://example.com/link'; a.textContent = 'link';
      const b = document.createElement('button');
      b.id = 'e2e-open'; b.textContent = 'open';
      b.onclick = () => { window.__e2eOpened = window.open('https://example.com/signup?lang=en', '_blank'); };
      document.body.prepend(a, b);`);
    await (await app.find('#e2e-link')).click();
    await (await app.find('#e2e-open')).click();
    await eventually('xdg-open to be asked for both addresses', async () => {
      const log = await readFile(sandbox.xdgOpenLog, 'utf8').catch(() => '');
      return log.includes('https://example.com/link') && log.includes('https://example.com/signup?lang=en');
    });
    assert.equal(await app.driver.executeScript('return location.origin'), 'lgv://localhost');
    assert.equal(await app.driver.executeScript('return window.__e2eOpened'), null);
    const log = (await readFile(sandbox.xdgOpenLog, 'utf8')).trim().split('\n');
    assert.deepEqual(log.sort(), ['https://example.com/link', 'https://example.com/signup?lang=en']);
    assert.equal((await app.driver.getAllWindowHandles()).length, 1);
  });
});

describe('across a restart', () => {
  let sandbox;

  before(async () => {
    sandbox = await newSandbox('restart');
  });

  after(async () => {
    await sandbox?.dispose();
  });

  test('local storage and a created patient are still there after the app restarts', async () => {
    let app = await launchApp(sandbox);
    try {
      assert.equal(await app.driver.executeScript('return localStorage.getItem("lgv_e2e_probe")'), null);
      await app.driver.executeScript('localStorage.setItem("lgv_e2e_probe", "kept 青岚")');
      const created = await app.invoke('create_patient', { data: { name: 'Restart Probe', phone: '555-0100' } });
      assert.ok(created.ok, created.error);
      assert.equal(created.value.name, 'Restart Probe');
    } finally {
      await app.quit();
    }

    app = await launchApp(sandbox);
    try {
      assert.equal(await app.driver.executeScript('return localStorage.getItem("lgv_e2e_probe")'), 'kept 青岚');
      const listed = await app.invoke('list_patients');
      assert.ok(listed.ok, listed.error);
      assert.deepEqual(listed.value.map((p) => [p.name, p.phone]), [['Restart Probe', '555-0100']]);
    } finally {
      await app.quit();
    }
  });
});
