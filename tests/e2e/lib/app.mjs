// Helpers for end-to-end tests in the real lingvale window (see tests/e2e/README.md).
//
//   const sandbox = await newSandbox();          // fresh HOME, XDG_* folders, data folder
//   const app = await launchApp(sandbox);        // WebKitWebDriver + `lingvale --automation`
//   await app.invoke('list_patients');           // → { ok: true, value } | { ok: false, error, errorType }
//   await app.screenshot('patients');            // tests/e2e/artifacts/patients.png
//   await app.quit(); await sandbox.dispose();
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createWriteStream } from 'node:fs';
import { chmod, mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder, until } from 'selenium-webdriver';
import { HANG_GUARD_MS, STEP_TIMEOUT_MS, waitFor } from './wait.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const e2eDir = path.resolve(here, '..');
export const artifactsDir = path.join(e2eDir, 'artifacts');
export const buildDir = path.resolve(process.env.LGV_BUILD_DIR ?? path.join(e2eDir, '..', '..', 'build'));
export const appBinary = path.join(buildDir, 'src', 'app', 'lingvale');
export const serviceBinary = path.join(buildDir, 'service', 'lingvale-service');
export const appOrigin = 'lgv://localhost';
export const driverBinary = process.env.LGV_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';

// The first load on a two-core machine with software GL takes long; waits poll, never sleep (wait.mjs).
const FIRST_LOAD_TIMEOUT_MS = 90_000;

export async function freePort() {
  const server = net.createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  await once(server, 'close');
  return port;
}

// Every process the helpers start, so that a failed hook cannot leave one running: at exit, and on
// SIGINT/SIGTERM, whatever still runs is ended.
const children = new Set();
function track(child) {
  children.add(child);
  child.once('exit', () => children.delete(child));
  return child;
}
function endChildren() {
  for (const child of children) child.kill('SIGTERM');
}
process.once('exit', endChildren);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => {
    endChildren();
    process.exit(128 + (signal === 'SIGINT' ? 2 : 15));
  });
}

function portAccepts(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ port, host: '127.0.0.1' });
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

// Processes started in this sandbox (lingvale and its WebKit processes), found by the sandbox's own
// marker in their environment.
async function sandboxProcesses(sandbox) {
  const marker = `LGV_E2E_APP_SANDBOX=${sandbox.root}`;
  const found = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
    try {
      const env = await readFile(`/proc/${entry}/environ`, 'latin1');
      if (env.split('\0').includes(marker)) found.push(Number(entry));
    } catch {
      // gone meanwhile, or not ours
    }
  }
  return found;
}

/** Process ids of the app and its WebKit processes in this sandbox (the driver left out). */
export async function appProcesses(sandbox) {
  const pids = [];
  for (const pid of await sandboxProcesses(sandbox)) {
    const name = (await readFile(`/proc/${pid}/comm`, 'utf8').catch(() => '')).trim();
    if (name && name !== 'WebKitWebDriver') pids.push(pid);
  }
  return pids;
}

/** Waits until lingvale and its WebKit processes of this sandbox have ended (they flush storage on exit). */
export async function waitForSandboxProcessesToEnd(sandbox, timeoutMs = STEP_TIMEOUT_MS) {
  await waitFor('the app of this sandbox to end', async () => (await sandboxProcesses(sandbox)).length === 0, timeoutMs);
}

/** Waits for the app of this sandbox to end, and ends what is left of it after the usual wait. */
async function endLeftWindow(sandbox) {
  await waitForSandboxProcessesToEnd(sandbox).catch(async () => {
    for (const pid of await sandboxProcesses(sandbox)) {
      try {
        process.kill(pid, 'SIGTERM');
      } catch {
        // gone meanwhile
      }
    }
    await waitForSandboxProcessesToEnd(sandbox).catch((e) => console.error(`warning: ${e.message}`));
  });
}

/**
 * A fresh set of folders for one test file: HOME, XDG_RUNTIME_DIR (0700), XDG_CACHE_HOME,
 * XDG_CONFIG_HOME and XDG_DATA_HOME, so nothing touches the real home folder. The app's data
 * folder is `dataDir`; it survives app restarts within the sandbox.
 */
export async function newSandbox(name = 'e2e') {
  const root = await mkdtemp(path.join(os.tmpdir(), `lgv-${name}-`));
  const dirs = {
    home: path.join(root, 'home'),
    runtime: path.join(root, 'runtime'),
    cache: path.join(root, 'cache'),
    config: path.join(root, 'config'),
    data: path.join(root, 'data'),
  };
  for (const d of Object.values(dirs)) await mkdir(d, { recursive: true });
  await chmod(dirs.runtime, 0o700);
  const xdgOpenLog = path.join(root, 'xdg-open.log');
  const env = {
    ...process.env,
    HOME: dirs.home,
    XDG_RUNTIME_DIR: dirs.runtime,
    XDG_CACHE_HOME: dirs.cache,
    XDG_CONFIG_HOME: dirs.config,
    XDG_DATA_HOME: dirs.data,
    // xdg-open is replaced by a recorder, so no real browser starts.
    PATH: `${path.join(e2eDir, 'fake-bin')}:${process.env.PATH}`,
    LGV_E2E_XDG_OPEN_LOG: xdgOpenLog,
    NO_AT_BRIDGE: '1',
    GDK_BACKEND: 'x11',
  };
  return {
    name,
    root,
    ...dirs,
    dataDir: path.join(dirs.data, 'com.lingvale.desktop'),
    xdgOpenLog,
    env,
    async dispose() {
      await waitForSandboxProcessesToEnd(this).catch(() => {});
      if (!process.env.LGV_E2E_KEEP) await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    },
  };
}

/** Starts lingvale-service on `port` (default 8787, the UI's built-in API base) with its own data folder. */
export async function startService(sandbox, { port = 8787, args = [] } = {}) {
  if (await portAccepts(port)) throw new Error(`port ${port} is already in use; stop the other lingvale-service first`);
  const dataDir = path.join(sandbox.root, 'service');
  await mkdir(dataDir, { recursive: true });
  await mkdir(artifactsDir, { recursive: true });
  const log = createWriteStream(path.join(artifactsDir, `${sandbox.name}-service.log`), { flags: 'a' });
  const child = track(spawn(serviceBinary, ['--port', String(port), '--data', dataDir, ...args], {
    env: sandbox.env,
    stdio: ['ignore', 'pipe', 'pipe'],
  }));
  child.stdout.pipe(log);
  child.stderr.pipe(log);
  // A hook that fails before stop() (a crashed window) must not keep the test file from ending; the
  // exit handler above ends the service then.
  for (const handle of [child, child.stdout, child.stderr]) handle.unref();
  const exited = once(child, 'exit');
  await waitFor(`lingvale-service on port ${port}`, async () => {
    if (child.exitCode !== null) throw new Error(`lingvale-service exited with ${child.exitCode}`);
    return portAccepts(port);
  });
  return {
    port,
    url: `http://127.0.0.1:${port}/api`,
    async stop() {
      if (child.exitCode === null) {
        // Held again while it ends: with nothing else left running, an unheld child's exit would never
        // be waited for and the test file would end with the hook pending.
        child.ref();
        child.kill('SIGTERM');
        await exited;
      }
    },
  };
}

// What the window's processes write when they die of a fault: glibc's heap checks and fortify aborts,
// failed C assertions, GLib's fatal errors, and the host's own report of a crashed web process.
const CRASH_LINE = new RegExp([
  'double free or corruption', 'free\\(\\): ', 'malloc\\(\\): ', 'realloc\\(\\): ', 'corrupted size vs\\. prev_size',
  'corrupted double-linked list', 'munmap_chunk\\(\\)', 'malloc_consolidate\\(\\)', '\\*\\*\\* stack smashing detected',
  '\\*\\*\\* buffer overflow detected', '-ERROR \\*\\*', ': Assertion `.*\' failed', 'the web process (crashed|ran out of memory)',
  'the web view could not start',
].join('|'));

// WebKit's own watchdog: a web process whose main thread has not answered 10 s after the window closed
// its connection aborts itself with this line. The window has ended by then; on a busy machine the
// process was only slow to go, and its core is no fault of the window's.
const LATE_EXIT_LINE = /WebProcess didn't exit as expected after the UI process connection was closed/;

/**
 * Watches one launch for a crash of any process of the window (lingvale and its WebKit processes): the
 * lines they write to stderr on a fault (CRASH_LINE), and the core files the kernel leaves in `dir`,
 * their working folder, for one that dies of a signal without a word (a relative core pattern; where
 * cores go elsewhere, the lines alone tell). As many cores as web processes that ended by WebKit's
 * late-exit watchdog (LATE_EXIT_LINE) are theirs and not counted.
 */
export async function watchForCrashes(sandbox) {
  const dir = await mkdtemp(path.join(sandbox.root, 'cwd-'));
  const lines = [];
  let lateExits = 0;
  const cores = async () => (await readdir(dir).catch(() => [])).filter((f) => /^core(\.\d+)?$/.test(f))
    .sort().slice(lateExits).map((f) => `a core file ${f} (a process of the window died of a signal)`);
  return {
    dir,
    read(stream) {
      let rest = '';
      stream.setEncoding('utf8');
      stream.on('data', (chunk) => {
        const parts = (rest + chunk).split('\n');
        rest = parts.pop();
        for (const line of parts) {
          if (CRASH_LINE.test(line)) lines.push(line.trim());
          else if (LATE_EXIT_LINE.test(line)) lateExits++;
        }
      });
    },
    async found() {
      return [...lines, ...await cores()];
    },
    /** Answers what was found, and removes the cores (large) unless LGV_E2E_KEEP is set. */
    async finish() {
      const all = await this.found();
      if (!process.env.LGV_E2E_KEEP) await rm(dir, { recursive: true, force: true });
      return all;
    },
  };
}

/**
 * Starts WebKitWebDriver and through it `lingvale --automation` in the sandbox, and waits until the
 * entry document has loaded with the page bridge in place. `binary` runs another WebKitGTK program
 * (the benchmarks' minimal window) the same way; `bridge: false` then skips the wait for __LGV__.
 */
export async function launchApp(sandbox, { extraArgs = [], binary = appBinary, bridge = true, browserName = 'Lingvale',
  automation = true } = {}) {
  await mkdir(artifactsDir, { recursive: true });
  const port = await freePort();
  const log = createWriteStream(path.join(artifactsDir, `${sandbox.name}-app.log`), { flags: 'a' });
  const crashWatch = await watchForCrashes(sandbox);
  const driverProcess = track(spawn('/bin/sh', ['-c', 'ulimit -c unlimited 2>/dev/null; exec "$0" "$@"', driverBinary,
    `--port=${port}`], {
    // The marker finds lingvale and its WebKit processes again when the session ends.
    env: { ...sandbox.env, LGV_E2E_APP_SANDBOX: sandbox.root, LIBC_FATAL_STDERR_: '1' },
    // Where a crashing process of the window leaves its core (a relative core pattern).
    cwd: crashWatch.dir,
    stdio: ['ignore', 'pipe', 'pipe'],
  }));
  for (const stream of [driverProcess.stdout, driverProcess.stderr]) {
    stream.pipe(log);
    crashWatch.read(stream);
  }
  const driverExited = once(driverProcess, 'exit');
  const stopDriver = async () => {
    if (driverProcess.exitCode === null && driverProcess.signalCode === null) {
      driverProcess.kill('SIGTERM');
      await driverExited;
    }
  };

  let driver;
  try {
    await waitFor('WebKitWebDriver', () => portAccepts(port));
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName,
        // Navigation returns at once and the tests poll for the new document themselves: under load the
        // driver's own wait for the parsed document now and then never ends (a 90 s page-load timeout
        // although the page is there).
        pageLoadStrategy: 'none',
        'webkitgtk:browserOptions': { binary, args: [...(automation ? ['--automation'] : []), ...extraArgs] },
      })
      .build();
    // A script's own run is bounded by the hang guard alone: the steps' waits are where states are awaited.
    await driver.manage().setTimeouts({ script: HANG_GUARD_MS, pageLoad: FIRST_LOAD_TIMEOUT_MS });
  } catch (e) {
    await stopDriver();
    // A driver that gave up while its browser was still starting (a loaded machine) leaves that
    // window running with nobody to close it.
    await endLeftWindow(sandbox);
    throw e;
  }

  const app = {
    driver,
    sandbox,

    /** Waits until the current page is an app page, parsed (not waiting for its load event), with window.__LGV__. */
    async waitForPage(timeoutMs = FIRST_LOAD_TIMEOUT_MS) {
      await waitFor('the app page to finish loading', () => driver.executeScript(
        'return location.origin === "lgv://localhost" && document.readyState !== "loading" && !window.__lgvLeft && (!arguments[0] || !!window.__LGV__)',
        bridge), timeoutMs);
    },

    /** Opens an app address such as "/patients/detail?id=x" and waits for it. */
    async open(pathAndQuery) {
      // Marks the document being left, so the wait below cannot take it for the new one.
      await driver.executeScript('window.__lgvLeft = true;').catch(() => {});
      await driver.get(appOrigin + pathAndQuery);
      await app.waitForPage();
    },

    /**
     * Calls window.__LGV__.invoke in the page. Resolves { ok: true, value } or
     * { ok: false, error, errorType } (errorType tells whether the rejection was a plain string).
     */
    async invoke(cmd, args) {
      return driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         const [cmd, args] = [arguments[0], arguments[1]];
         window.__LGV__.invoke(cmd, args === null ? undefined : args).then(
           (value) => done({ ok: true, value }),
           (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error), errorType: typeof error }));`,
        cmd, args ?? null);
    },

    /** Runs an async function body in the page (extra arguments arrive as `args`): `return await fetch(args[0])`.
     *  Answers { ok: true, value } or { ok: false, error }. */
    async evalAsync(body, ...args) {
      return driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         (async (...args) => { ${body} })(...Array.prototype.slice.call(arguments, 0, -1))
           .then((v) => done({ ok: true, value: v }), (e) => done({ ok: false, error: String(e && e.message || e) }));`,
        ...args);
    },

    /**
     * Clicks an element once it holds still over two frames: a click is aimed at where the element is
     * when the driver looks, so one aimed at a box that is still moving lands beside it.
     */
    async click(element) {
      await waitFor('the element to hold still', () => driver.executeAsyncScript(
        `const [el, done] = arguments;
         const place = () => JSON.stringify(el.getBoundingClientRect());
         const first = place();
         requestAnimationFrame(() => requestAnimationFrame(() => done(el.isConnected && place() === first)));`,
        element));
      await element.click();
    },

    /** Waits for a CSS selector and answers the element. */
    async find(css, timeoutMs = STEP_TIMEOUT_MS) {
      return app.until(until.elementLocated({ css }), `an element matching ${css}`, timeoutMs);
    },

    /** Waits for a selenium condition (or a function of the driver) as every step waits (wait.mjs). */
    async until(condition, what, timeoutMs = STEP_TIMEOUT_MS) {
      return waitFor(what, () => (typeof condition === 'function' ? condition(driver) : condition.fn(driver)), timeoutMs);
    },

    /** Saves a PNG of the window's page to tests/e2e/artifacts/NAME.png and answers its path. */
    async screenshot(name) {
      // Let pending renders reach the screen first.
      await driver.executeAsyncScript(
        'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));');
      const file = path.join(artifactsDir, `${name}.png`);
      await writeFile(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
      return file;
    },

    /** What crashed or aborted in the window's processes so far (see watchForCrashes). */
    crashes: () => crashWatch.found(),

    /**
     * Ends the session (which closes the window and ends lingvale) and the driver, and fails when a
     * process of the window crashed or aborted meanwhile (`expectCrash` for a test that makes one).
     */
    async quit({ expectCrash = false } = {}) {
      try {
        await driver.quit();
      } finally {
        await stopDriver();
      }
      // A session whose web process crashed can leave its window running with nobody to close it.
      await endLeftWindow(sandbox);
      const crashes = await crashWatch.finish();
      if (crashes.length && !expectCrash) {
        throw new Error(`a process of the window crashed or aborted (see ${path.basename(log.path)}):\n  ${crashes.join('\n  ')}`);
      }
      return crashes;
    },
  };

  try {
    await app.waitForPage();
  } catch (e) {
    await app.quit().catch(() => {});
    throw e;
  }
  return app;
}

/** Runs lingvale directly (no WebDriver) and answers { code, signal, stdout, stderr }. */
export async function runAppDirectly(env, args = [], timeoutMs = HANG_GUARD_MS) {
  const child = spawn(appBinary, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  child.stdout.on('data', (d) => { stdout += d; });
  child.stderr.on('data', (d) => { stderr += d; });
  const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
  const [code, signal] = await once(child, 'close');
  clearTimeout(timer);
  return { code, signal, stdout, stderr };
}

/** Waits until `probe` answers true (polling; no fixed sleeps; see wait.mjs for when it gives up). */
export async function eventually(what, probe, timeoutMs = STEP_TIMEOUT_MS) {
  await waitFor(what, probe, timeoutMs);
}
