// Fatal start-up failures: one line on stderr and exit code 101, no window left behind.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { appProcesses, launchApp, newSandbox, runAppDirectly } from './lib/app.mjs';

let sandbox;

before(async () => {
  sandbox = await newSandbox('startup');
});

after(async () => {
  await sandbox?.dispose();
});

function oneLine(stderr) {
  const lines = stderr.split('\n').filter((l) => l.trim() !== '');
  assert.equal(lines.length, 1, `expected one stderr line, got:\n${stderr}`);
  return lines[0];
}

test('without a display: one clear message and exit code 101', async () => {
  const env = { ...sandbox.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  delete env.GDK_BACKEND;
  const r = await runAppDirectly(env);
  assert.equal(r.code, 101, r.stderr);
  assert.match(oneLine(r.stderr), /^lingvale: cannot open a display/);
});

test('a data folder that cannot be created stops start-up with exit code 101', async () => {
  const blocker = path.join(sandbox.root, 'not-a-folder');
  await writeFile(blocker, 'a file where the data folder should be');
  const r = await runAppDirectly({ ...sandbox.env, XDG_DATA_HOME: blocker });
  assert.equal(r.code, 101, r.stderr);
  assert.match(oneLine(r.stderr), /Failed to create app data directory/);
});

test('without --automation WebKitWebDriver cannot attach to the window', async () => {
  await assert.rejects(launchApp(sandbox, { automation: false }), /capabilities|session/i);
  assert.deepEqual(await appProcesses(sandbox), []);
});

test('an unknown argument is refused before anything starts', async () => {
  const r = await runAppDirectly(sandbox.env, ['--no-such-flag']);
  assert.equal(r.code, 2);
  assert.match(r.stderr, /unknown argument --no-such-flag/);
});
