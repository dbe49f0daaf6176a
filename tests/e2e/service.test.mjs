// The page reaches the remote-service stand-in itself, across origins (lgv://localhost → 127.0.0.1).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { launchApp, newSandbox, serviceBinary, startService } from './lib/app.mjs';

const built = existsSync(serviceBinary);
let sandbox;
let service;
let app;

before(async () => {
  if (!built) return;
  sandbox = await newSandbox('service');
  // On the built UI's own service address: the page's policy lets it reach no other.
  service = await startService(sandbox);
  app = await launchApp(sandbox);
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

test('fetch from the window to lingvale-service passes CORS, error replies included', { skip: !built && 'lingvale-service is not built' }, async () => {
  const r = await app.evalAsync(`
    const res = await fetch(args[0] + '/auth/me');
    return [res.status, await res.json()];`, service.url);
  assert.ok(r.ok, r.error);
  const [status, body] = r.value;
  assert.equal(status, 401);
  assert.equal(typeof body.detail, 'string');
});
