// An edit until the sidebar and the page show it, with 50,000 patients beside 100, in the same run: on a
// patient's page, the profile form saved with a new first name, until the page's heading and the sidebar's
// row both read it (the first frame that shows both). Each size has its own store and window.
// Uses the end-to-end harness (WebKitWebDriver, lingvale --automation, the service).
//   xvfb-run -a node bench/ui/edit.mjs [BUILD_DIR]     (bench/ui/edit wraps this)
process.env.LGV_BUILD_DIR ??= process.argv[2] ?? 'build';
const { buildDir, launchApp, newSandbox, startService } = await import('../../tests/e2e/lib/app.mjs');
const { registeredToken } = await import('../../tests/e2e/lib/signin.mjs');
const { createPatients } = await import('./patients.mjs');

const RUNS = Number(process.env.LGV_BENCH_RUNS ?? 5);
const SIZES = (process.env.LGV_BENCH_SIZES ?? '50000,100').split(',').map(Number);
const USER = { name: 'Bench', email: 'bench@clinic.test', password: 'bench-password' };

async function page(app, body, ...args) {
  const r = await app.evalAsync(body, ...args);
  if (!r.ok) throw new Error(r.error);
  return r.value;
}

// Opens the profile form, types the name, submits, and times submit → the first frame showing it.
const SAVE_AND_WAIT = `
  const [name] = args;
  document.querySelector('[data-testid="profile-card"] button').click();
  while (!document.querySelector('[data-testid="patient-form"]')) await new Promise((r) => requestAnimationFrame(r));
  const form = document.querySelector('[data-testid="patient-form"]');
  const input = form.querySelector('input[name="first_name"]');
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, name);
  input.dispatchEvent(new Event('input', { bubbles: true }));
  await new Promise((r) => requestAnimationFrame(r));
  const shown = () => (document.querySelector('[data-testid="patient-name"]')?.textContent ?? '').includes(name) &&
    (document.querySelector('[data-testid="patient-sidebar"]')?.textContent ?? '').includes(name) &&
    !document.querySelector('[data-testid="patient-form"]');
  const t0 = performance.now();
  form.requestSubmit();
  while (!shown()) await new Promise((r) => requestAnimationFrame(r));
  return performance.now() - t0;`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;

const holder = await newSandbox('bench-edit-service');
const service = await startService(holder, { port: Number(process.env.LGV_PORT ?? 8787) });
const sandboxes = [];
const apps = {};
try {
  const accessToken = await registeredToken(service.url, USER);
  const targets = {};
  for (const n of SIZES) {
    const sandbox = await newSandbox(`bench-edit-${n}`);
    sandboxes.push(sandbox);
    await createPatients(buildDir, sandbox, n - 1);
    const app = await launchApp(sandbox);
    apps[n] = app;
    await page(app, `localStorage.setItem('lgv_token', args[0]); localStorage.setItem('lgv_locale', 'en'); return true;`, accessToken);
    // The newest patient heads the sidebar, so its row is drawn.
    targets[n] = await page(app, `return (await window.__LGV__.invoke('create_patient', { data: { first_name: 'Target', last_name: 'Bench', name: 'Target Bench' } })).id;`);
    await app.open(`/patients/detail?id=${targets[n]}`);
    await app.find('[data-testid="profile-card"]', 180_000);
    await app.find('[data-testid="patient-sidebar"] a[href^="/patients/detail"]', 180_000);
    console.error(`ui-edit: ${n} patients stored`);
  }
  const results = Object.fromEntries(SIZES.map((n) => [n, []]));
  for (let run = 0; run < RUNS; run++) for (const n of SIZES) results[n].push(await page(apps[n], SAVE_AND_WAIT, `Edited${run}x${n}`));
  console.log(`medians of ${RUNS} runs`);
  for (const n of SIZES)
    console.log(`${n.toLocaleString('en')} patients: save → page and sidebar show it ${ms(median(results[n]))} (min ${ms(Math.min(...results[n]))})`);
  const [big, small] = [Math.max(...SIZES), Math.min(...SIZES)];
  console.log(`  ratio ${(median(results[big]) / median(results[small])).toFixed(2)}× (target within 1.5×)`);
} finally {
  for (const app of Object.values(apps)) await app.quit().catch(() => {});
  await service.stop();
  for (const s of sandboxes) await s.dispose();
  await holder.dispose();
}
