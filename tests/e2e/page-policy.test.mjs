// The page talks to no host but its own and the configured service, in the real window: its documents
// carry a Content-Security-Policy that refuses every other host, and the serif face comes from the
// app's own assets.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { appOrigin, eventually, launchApp, newSandbox, serviceBinary, startService } from './lib/app.mjs';

const skip = !existsSync(serviceBinary) && 'lingvale-service is not built';
let sandbox;
let service;
let app;

before(async () => {
  if (skip) return;
  sandbox = await newSandbox('page-policy');
  service = await startService(sandbox);
  app = await launchApp(sandbox);
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

test('the entry document carries a policy that names only the app and the service', { skip }, async () => {
  const r = await app.evalAsync('const res = await fetch("/"); return res.headers.get("content-security-policy");');
  assert.ok(r.ok, r.error);
  const policy = Object.fromEntries(r.value.split(';').map((d) => d.trim().split(/\s+/)).map(([k, ...v]) => [k, v]));
  assert.deepEqual(policy['default-src'], ["'none'"]);
  assert.deepEqual(policy['connect-src'], ["'self'", new URL(service.url).origin]);
  assert.deepEqual(policy['script-src'], ["'self'", "'wasm-unsafe-eval'"]);
  assert.deepEqual(policy['font-src'], ["'self'"]);
});

// Each way a page could reach another host: the policy refuses it before any connection is made (the
// directive named is the one that applied; style and script elements fall back to style-src, script-src).
const ELSEWHERE = [
  { what: 'fetch', directive: 'connect-src', body: 'await fetch(args[0]).catch(() => {});' },
  { what: 'a picture', directive: 'img-src',
    body: 'await new Promise((done) => { const img = new Image(); img.onerror = img.onload = done; img.src = args[0]; });' },
  { what: 'a style sheet', directive: 'style-src-elem',
    body: `await new Promise((done) => { const l = document.createElement('link'); l.rel = 'stylesheet';
           l.onerror = l.onload = done; l.href = args[0]; document.head.append(l); });` },
  { what: 'a script', directive: 'script-src-elem',
    body: `await new Promise((done) => { const s = document.createElement('script');
           s.onerror = s.onload = done; s.src = args[0]; document.head.append(s); });` },
];

test('a request to another host is refused by the policy, one to the service is not', { skip }, async () => {
  for (const { what, directive, body } of ELSEWHERE) {
    const target = `http://127.0.0.2:9/${directive}`;
    const r = await app.evalAsync(`
      const seen = [];
      const note = (e) => seen.push([e.effectiveDirective, e.blockedURI]);
      document.addEventListener('securitypolicyviolation', note);
      ${body}
      await new Promise((r) => setTimeout(r, 0));
      document.removeEventListener('securitypolicyviolation', note);
      return seen;`, target);
    assert.ok(r.ok, `${what}: ${r.error}`);
    assert.deepEqual(r.value, [[directive, target]], what);
  }
  const r = await app.evalAsync(`
    let refused = false;
    document.addEventListener('securitypolicyviolation', () => { refused = true; });
    const res = await fetch(args[0]);
    return [res.status > 0, refused];`, `${service.url}/auth/me`);
  assert.ok(r.ok, r.error);
  assert.deepEqual(r.value, [true, false]);
});

// The face's only sources are the app's font files, so a face that loaded came from them.
test('the serif face loads from the app\'s own assets in both weights', { skip }, async () => {
  const r = await app.evalAsync(`
    await Promise.all(['400', '600', '700'].map((w) => document.fonts.load(w + ' 20px "Noto Serif SC"', '青岚')));
    const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Noto Serif SC');
    const served = [];
    for (const w of ['400', '700']) {
      const res = await fetch('/fonts/noto-serif-sc-' + w + '.woff2');
      served.push([w, res.status, res.headers.get('content-type'), (await res.arrayBuffer()).byteLength > 10000]);
    }
    return {
      faces: faces.map((f) => [f.weight, f.status]).sort(),
      served,
      outside: performance.getEntriesByType('resource').map((e) => e.name).filter((n) => !n.startsWith(args[0]) && !n.startsWith(args[1])),
    };`, appOrigin, new URL(service.url).origin);
  assert.ok(r.ok, r.error);
  assert.deepEqual(r.value.faces, [['400', 'loaded'], ['600 700', 'loaded']]);
  assert.deepEqual(r.value.served, [['400', 200, 'font/woff2', true], ['700', 200, 'font/woff2', true]]);
  assert.deepEqual(r.value.outside, []);
  await eventually('the sign-in page', async () => (await app.driver.executeScript('return location.pathname')) === '/login');
  await app.screenshot('page-policy-login');
});
