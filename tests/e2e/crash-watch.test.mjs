// The harness's crash watch: when a process of the window dies of a fault, the test file that ran it
// fails. Each case kills one WebKit process of a live window the way a fault would and expects the
// watch to name it; a window that ends normally reports nothing.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, test } from 'node:test';
import { appProcesses, eventually, launchApp, newSandbox } from './lib/app.mjs';

const sandboxes = [];
after(async () => {
  for (const sandbox of sandboxes) await sandbox.dispose();
});

async function processNamed(sandbox, prefix) {
  for (const pid of await appProcesses(sandbox)) {
    const name = (await readFile(`/proc/${pid}/comm`, 'utf8').catch(() => '')).trim();
    if (prefix.startsWith(name) || name.startsWith(prefix)) return pid;
  }
  return null;
}

const CASES = [
  // The host reports the crashed web process and reloads the page; the core tells too.
  // (A fault of the heap checks ends the process so: glibc aborts it.)
  { name: 'a web process that aborts', process: 'WebKitWebProcess', signal: 'SIGABRT' },
  // Nothing is written for a network process that dies of a segmentation fault: its core tells.
  { name: 'a network process that dies of a segmentation fault', process: 'WebKitNetworkProcess', signal: 'SIGSEGV' },
];

for (const c of CASES) {
  test(`the crash watch reports ${c.name}`, async () => {
    const sandbox = await newSandbox('crash-watch');
    sandboxes.push(sandbox);
    const app = await launchApp(sandbox);
    let crashes;
    try {
      const pid = await processNamed(sandbox, c.process);
      assert.ok(pid, `no ${c.process} runs for the window`);
      process.kill(pid, c.signal);
      await eventually('the crash to be seen', async () => (await app.crashes()).length > 0);
    } finally {
      crashes = await app.quit({ expectCrash: true });
    }
    assert.ok(crashes.length > 0, 'the watch saw nothing');
  });
}

test('the crash watch reports nothing for a window that ends normally', async () => {
  const sandbox = await newSandbox('crash-watch-quiet');
  sandboxes.push(sandbox);
  const app = await launchApp(sandbox);
  assert.deepEqual(await app.crashes(), []);
  assert.deepEqual(await app.quit(), []);
});
