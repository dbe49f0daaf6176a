// Time from window start to the patient list painted, with 10,000 and 50,000 patients beside none, in the
// same run. Uses the end-to-end harness (WebKitWebDriver, lingvale --automation, the service); the patients
// are stored through lgv-harness, which runs the same command table without a window.
//   xvfb-run -a node bench/ui/startup.mjs [BUILD_DIR]     (bench/ui/startup wraps this)
import { performance } from 'node:perf_hooks';

process.env.LGV_BUILD_DIR ??= process.argv[2] ?? 'build';
const { buildDir, launchApp, newSandbox, startService } = await import('../../tests/e2e/lib/app.mjs');
const { registeredToken } = await import('../../tests/e2e/lib/signin.mjs');
const { createPatients } = await import('./patients.mjs');

const RUNS = Number(process.env.LGV_BENCH_RUNS ?? 3);
const SIZES = (process.env.LGV_BENCH_SIZES ?? '0,10000,50000').split(',').map(Number);
const USER = { name: 'Bench', email: 'bench@clinic.test', password: 'bench-password' };

const token = (serviceUrl) => registeredToken(serviceUrl, USER);

async function prepare(sandbox, count, accessToken) {
  await createPatients(buildDir, sandbox, count);
  const app = await launchApp(sandbox);
  try {
    const r = await app.evalAsync(`localStorage.setItem('lgv_token', args[0]); return true;`, accessToken);
    if (!r.ok) throw new Error(`could not store the token: ${r.error}`);
  } finally {
    await app.quit();
  }
}

// Painted = the page counts every patient and shows its first entries (or its empty line), the sidebar its
// first rows, and a frame has been drawn since. The launch waits for the parsed page, not its load event.
async function measure(sandbox, count) {
  const start = performance.now();
  const app = await launchApp(sandbox);
  try {
    await app.driver.wait(async () => app.driver.executeScript(
      `const page = document.querySelector('[data-testid="patients-page"]');
       const bar = document.querySelector('[data-testid="patient-sidebar"]');
       if (!page || !bar) return false;
       if (arguments[0] === 0) return bar.textContent.includes('No patients') && page.textContent.includes('No patients yet');
       const counted = page.querySelector('[data-testid="patients-count"]')?.textContent === arguments[0] + ' patients';
       const entries = page.querySelectorAll('[data-testid="patient-entry"]').length;
       const rows = bar.querySelectorAll('a[href^="/patients/detail"]').length;
       return counted && entries >= 5 && rows >= 10;`, count), 180_000, 'the patient list did not render');
    const inPage = await app.driver.executeAsyncScript(
      'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())));');
    return { wall: performance.now() - start, inPage };
  } finally {
    await app.quit();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const holder = await newSandbox('bench-service');
// LGV_PORT is for a UI built with another VITE_API_BASE; the built-in base uses 8787.
const service = await startService(holder, { port: Number(process.env.LGV_PORT ?? 8787) });
const sandboxes = {};
try {
  const accessToken = await token(service.url);
  for (const n of SIZES) {
    sandboxes[n] = await newSandbox(`bench-startup-${n}`);
    await prepare(sandboxes[n], n, accessToken);
    console.error(`ui-startup: ${n} patients stored`);
  }
  const results = Object.fromEntries(SIZES.map((n) => [n, []]));
  for (let run = 0; run < RUNS; run++) for (const n of SIZES) results[n].push(await measure(sandboxes[n], n));
  for (const n of SIZES) {
    const wall = median(results[n].map((r) => r.wall));
    const page = median(results[n].map((r) => r.inPage));
    console.log(`${String(n).padStart(5)} patients: window start → list rendered ${wall.toFixed(0)} ms (median of ${RUNS}); ` +
      `page navigation → list rendered ${page.toFixed(0)} ms`);
  }
  const empty = median(results[0].map((r) => r.wall));
  for (const n of SIZES.filter((size) => size > 0)) {
    const ratio = median(results[n].map((r) => r.wall)) / empty;
    console.log(`${n.toLocaleString('en')} patients take ${ratio.toFixed(2)}× the empty start`);
  }
} finally {
  await service.stop();
  for (const s of Object.values(sandboxes)) await s.dispose();
  await holder.dispose();
}
