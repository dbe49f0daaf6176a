// The steps' waits: they give up on a state that does not come once the run has gone idle, and keep
// waiting, past their time, while a process of the run still works towards it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { waitFor } from './lib/wait.mjs';

test('a state that never comes is given up once the run sits idle', async () => {
  await assert.rejects(waitFor('a state that never comes', async () => false, 200), /gave up after \d+ s with the window idle, waiting for a state that never comes/);
});

test('a wait goes on past its time while a process of the run works towards the state', async () => {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'lgv-wait-'));
  const done = path.join(dir, 'done');
  // Three seconds of work, then the state: a wait of 200 ms would give up at once on an idle run.
  const worker = spawn(process.execPath, ['-e', `
    const end = Date.now() + 3000;
    while (Date.now() < end) {}
    require('node:fs').writeFileSync(${JSON.stringify(done)}, '');`]);
  try {
    assert.equal(await waitFor('the worker to finish', async () => existsSync(done), 200), true);
  } finally {
    if (worker.exitCode === null) await once(worker, 'exit');
    await rm(dir, { recursive: true, force: true });
  }
});
