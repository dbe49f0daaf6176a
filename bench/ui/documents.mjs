// The first PDF saved in a fresh window beside later ones in the same window: the reports page of a
// patient with a Chinese name, from the "Save PDF" click to the page's "Saved to patient folder". The
// first carries what a page loads once (jsPDF, the fonts, the subsetter) unless the page has loaded it
// since it opened; each window is fresh (its own data folder), RUNS windows, RUNS later PDFs in each.
// Uses the end-to-end harness (WebKitWebDriver, lingvale --automation, the service).
//   xvfb-run -a node bench/ui/documents.mjs [BUILD_DIR]     (bench/ui/documents wraps this)
process.env.LGV_BUILD_DIR ??= process.argv[2] ?? 'build';
const { launchApp, newSandbox, startService } = await import('../../tests/e2e/lib/app.mjs');
const { registeredToken } = await import('../../tests/e2e/lib/signin.mjs');

const RUNS = Number(process.env.LGV_BENCH_RUNS ?? 5);
const USER = { name: 'Bench', email: 'bench@clinic.test', password: 'bench-password' };

async function page(app, body, ...args) {
  const r = await app.evalAsync(body, ...args);
  if (!r.ok) throw new Error(r.error);
  return r.value;
}

// One patient and RUNS + 1 visits, each a superbill of its own file name.
const PREPARE = `
  const invoke = window.__LGV__.invoke;
  await invoke('upsert_clinic_profile', { data: { clinic_name: 'Jade Harbor Acupuncture', provider_name: 'Lin Zhao', npi_number: '1234567893' } });
  const p = await invoke('create_patient', { data: { name: '王晓梅', dob: '1980-07-15' } });
  const visits = [];
  for (let i = 0; i <= args[0]; i++) {
    const v = await invoke('create_visit', { data: { patient_id: p.id, date: '2025-01-' + String(i + 1).padStart(2, '0'), chief_complaint: '腰痛' } });
    await invoke('update_visit_billing', { visitId: v.id, data: { treatment_start: '09:00', treatment_end: '09:45',
      icd10_codes: JSON.stringify([{ code: 'M54.5', description: 'Low back pain 腰痛' }]),
      cpt_codes: JSON.stringify([{ code: '97810', description: 'Acupuncture, initial 15 min', units: 1, fee: 80 }]) } });
    visits.push(v.id);
  }
  return visits;`;

const NAVIGATE_AND_WAIT = `
  history.pushState({}, '', args[0]);
  window.dispatchEvent(new PopStateEvent('popstate'));
  const button = () => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Save PDF' && !b.disabled);
  while (!button()) await new Promise((r) => requestAnimationFrame(r));
  return true;`;

const SAVE_AND_WAIT = `
  const toast = () => document.querySelector('[role="status"], [role="alert"]');
  while (toast()) await new Promise((r) => setTimeout(r, 50));
  const t0 = performance.now();
  [...document.querySelectorAll('button')].find((b) => b.textContent === 'Save PDF').click();
  while (!toast()) await new Promise((r) => setTimeout(r, 5));
  const t = performance.now() - t0;
  const text = toast().textContent;
  if (text !== 'Saved to patient folder') throw new Error('the PDF was not saved: ' + text);
  return t;`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;
const spread = (xs) => `${ms(median(xs))} (min ${ms(Math.min(...xs))}, max ${ms(Math.max(...xs))})`;

const holder = await newSandbox('bench-documents-service');
const service = await startService(holder, { port: Number(process.env.LGV_PORT ?? 8787) });
const first = [];
const later = [];
try {
  const accessToken = await registeredToken(service.url, USER);
  for (let run = 0; run < RUNS; run++) {
    const sandbox = await newSandbox(`bench-documents-${run}`);
    const app = await launchApp(sandbox);
    try {
      await page(app, `localStorage.setItem('lgv_token', args[0]); localStorage.setItem('lgv_locale', 'en'); return true;`, accessToken);
      const visits = await page(app, PREPARE, RUNS);
      await app.open('/patients');
      await app.find('[data-testid="patients-page"]', 90_000);
      await page(app, NAVIGATE_AND_WAIT, `/reports?visitId=${visits[0]}&type=superbill`);
      first.push(await page(app, SAVE_AND_WAIT));
      for (const id of visits.slice(1)) {
        await page(app, NAVIGATE_AND_WAIT, `/reports?visitId=${id}&type=superbill`);
        later.push(await page(app, SAVE_AND_WAIT));
      }
    } finally {
      await app.quit().catch(() => {});
      await sandbox.dispose();
    }
  }
  console.log(`superbill PDF, Chinese name, click to saved (${RUNS} fresh windows, ${later.length} later PDFs):`);
  console.log(`  first in a fresh window ${spread(first)}; later in the same window ${spread(later)}`);
  console.log(`  ratio ${(median(first) / median(later)).toFixed(2)}× (target within 2×)`);
} finally {
  await service.stop();
  await holder.dispose();
}
