// Time from window start to the first rendered patient list, with 2,000 patients in the sidebar beside
// none, in the same run. Uses the end-to-end harness (WebKitWebDriver, lingvale --automation, the service).
//   xvfb-run -a node bench/ui/startup.mjs [BUILD_DIR]     (bench/ui/startup wraps this)
import { performance } from 'node:perf_hooks';

process.env.LGV_BUILD_DIR ??= process.argv[2] ?? 'build';
const { launchApp, newSandbox, startService } = await import('../../tests/e2e/lib/app.mjs');

const RUNS = Number(process.env.LGV_BENCH_RUNS ?? 3);
const SIZES = [0, 2000];
const USER = { name: 'Bench', email: 'bench@clinic.test', password: 'bench-password' };

async function token(serviceUrl) {
  const post = (path, body) =>
    fetch(serviceUrl + path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  await post('/auth/register', USER);
  const reply = await post('/auth/login', { email: USER.email, password: USER.password });
  return (await reply.json()).access_token;
}

async function prepare(sandbox, count, accessToken) {
  const app = await launchApp(sandbox);
  try {
    await app.evalAsync(`localStorage.setItem('lgv_token', args[0]);`, accessToken);
    // In batches, so that no single script outlasts the driver's script time-out on a slow machine.
    for (let from = 0; from < count; from += 200) {
      const batch = await app.evalAsync(
        `for (let i = args[0]; i < args[1]; i++) {
           await window.__LGV__.invoke('create_patient', { data: { name: 'Patient ' + i, gender: i % 3 === 0 ? 'female' : i % 3 === 1 ? 'male' : null } });
         }`,
        from, Math.min(count, from + 200));
      if (!batch.ok) throw new Error(`could not create patients: ${batch.error}`);
    }
    const r = await app.evalAsync(`return (await window.__LGV__.invoke('list_patients')).length;`);
    if (!r.ok || r.value !== count) throw new Error(`could not prepare ${count} patients: ${JSON.stringify(r)}`);
  } finally {
    await app.quit();
  }
}

// Rendered = the patient list shows every patient (or its empty line) and the sidebar its first rows.
async function measure(sandbox, count) {
  const start = performance.now();
  const app = await launchApp(sandbox);
  try {
    const inPage = await app.driver.wait(async () => app.driver.executeScript(
      `const bar = document.querySelector('[data-testid="patient-sidebar"]');
       if (!document.querySelector('[data-testid="patients-page"]') || !bar) return false;
       const rows = bar.querySelectorAll('a[href^="/patients/detail"]').length;
       const entries = document.querySelectorAll('[data-testid="patient-entry"]').length;
       const done = arguments[0] === 0
         ? bar.textContent.includes('No patients') && document.querySelector('[data-testid="patients-page"]').textContent.includes('No patients yet')
         : rows >= Math.min(arguments[0], 10) && entries === arguments[0];
       return done ? performance.now() : false;`, count), 120_000, 'the patient list did not render');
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
  }
  const results = Object.fromEntries(SIZES.map((n) => [n, []]));
  for (let run = 0; run < RUNS; run++) for (const n of SIZES) results[n].push(await measure(sandboxes[n], n));
  for (const n of SIZES) {
    const wall = median(results[n].map((r) => r.wall));
    const page = median(results[n].map((r) => r.inPage));
    console.log(`${String(n).padStart(5)} patients: window start → list rendered ${wall.toFixed(0)} ms (median of ${RUNS}); ` +
      `page navigation → list rendered ${page.toFixed(0)} ms`);
  }
  const ratio = median(results[2000].map((r) => r.wall)) / median(results[0].map((r) => r.wall));
  console.log(`2,000 patients take ${ratio.toFixed(2)}× the empty start`);
} finally {
  await service.stop();
  for (const s of Object.values(sandboxes)) await s.dispose();
  await holder.dispose();
}
