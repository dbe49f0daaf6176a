// The harness's crash watch: when a process of the window dies of a fault, the test file that ran it
// fails. Each case kills one WebKit process of a live window the way a fault would and expects the
// watch to name it; a window that ends normally reports nothing, and neither does a web process that
// WebKit's own watchdog ends after the window has gone.
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { PassThrough } from 'node:stream';
import { after, test } from 'node:test';
import { appProcesses, eventually, launchApp, newSandbox, watchForCrashes } from './lib/app.mjs';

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

test("a core of a web process that WebKit's late-exit watchdog ended is not counted; any other core is", async () => {
  const sandbox = await newSandbox('crash-watch-late-exit');
  sandboxes.push(sandbox);
  const watch = await watchForCrashes(sandbox);
  const stderr = new PassThrough();
  watch.read(stderr);
  const said = async (line) => {
    stderr.write(`${line}\n`);
    await new Promise((resolve) => setImmediate(resolve));
  };
  await writeFile(path.join(watch.dir, 'core'), '');
  assert.equal((await watch.found()).length, 1, 'a core without a word is a crash');
  await said("** (WebKitWebProcess:19828): ERROR **: 11:39:46.886: WebProcess didn't exit as expected after the UI process connection was closed");
  assert.deepEqual(await watch.found(), []);
  await writeFile(path.join(watch.dir, 'core.4242'), '');
  assert.equal((await watch.found()).length, 1, "a second core is another process's");
  await said('free(): invalid pointer');
  assert.equal((await watch.finish()).length, 2);
});
