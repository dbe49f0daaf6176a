// Two screens of the patient's record against their data size, each beside a small case in the same run:
//  - the patient page of a plan at the 520-week limit (6,240 sessions) beside one of 4 weeks: in-app
//    navigation to a drawn calendar (its month's dots in place);
//  - the schedule's day view with 3,000 sessions in its ±30-day window beside 100: from the "Day" switch
//    to the day's blocks drawn (the month view's load before it is timed too).
// Uses the end-to-end harness (WebKitWebDriver, lingvale --automation, the service).
//   xvfb-run -a node bench/ui/record.mjs [BUILD_DIR]     (bench/ui/record wraps this)
process.env.LGV_BUILD_DIR ??= process.argv[2] ?? 'build';
const { launchApp, newSandbox, startService } = await import('../../tests/e2e/lib/app.mjs');
const { registeredToken } = await import('../../tests/e2e/lib/signin.mjs');

const RUNS = Number(process.env.LGV_BENCH_RUNS ?? 5);
const USER = { name: 'Bench', email: 'bench@clinic.test', password: 'bench-password' };

const token = (serviceUrl) => registeredToken(serviceUrl, USER);

async function page(app, body, ...args) {
  const r = await app.evalAsync(body, ...args);
  if (!r.ok) throw new Error(r.error);
  return r.value;
}

const TODAY = `const d = new Date(); const today = d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' + String(d.getDate()).padStart(2, '0');`;

// One patient with a plan of `weeks` weeks from today (5 sessions a week, a refill every day).
async function preparePlan(app, weeks) {
  return page(app, `${TODAY}
    const invoke = window.__LGV__.invoke;
    const p = await invoke('create_patient', { data: { name: 'Plan ' + args[0] + ' weeks' } });
    const v = await invoke('create_visit', { data: { patient_id: p.id, date: today } });
    const plan = await invoke('create_treatment_plan', { data: { patient_id: p.id, created_visit_id: v.id, started_on: today,
      weeks: args[0], acupuncture_cadence: 5, herb_cadence_days: 1, formula_json: '{"herbs":[{"herb":"黄芪"}]}' } });
    const sessions = await invoke('list_plan_sessions', { planId: plan.id });
    return { id: p.id, planId: plan.id, sessions: sessions.length };`, weeks);
}

const KEY_OF = `const key = (n) => { const x = new Date(d.getFullYear(), d.getMonth(), d.getDate() + n);
  return x.getFullYear() + '-' + String(x.getMonth() + 1).padStart(2, '0') + '-' + String(x.getDate()).padStart(2, '0'); };`;

// `count` sessions over today ± 30 days, 40 of them today, across 20 patients. Each insert is its
// own write, so they go in batches that stay inside the driver's script time-out.
async function prepareSchedule(app, count) {
  const plans = await page(app, `${TODAY}
    const invoke = window.__LGV__.invoke;
    const plans = [];
    for (let i = 0; i < 20; i++) {
      const p = await invoke('create_patient', { data: { name: 'Patient ' + i } });
      const v = await invoke('create_visit', { data: { patient_id: p.id, date: today } });
      // A plan of one week long past, so that its own sessions stay out of the window.
      const plan = await invoke('create_treatment_plan', { data: { patient_id: p.id, created_visit_id: v.id, started_on: '2000-01-03', weeks: 1, acupuncture_cadence: 1, herb_cadence_days: 7 } });
      plans.push([plan.id, p.id]);
    }
    return plans;`);
  for (let from = 0; from < count; from += 200) {
    await page(app, `${TODAY} ${KEY_OF}
      const [plans, from, to] = args;
      for (let i = from; i < to; i++) {
        // 40 today in both sizes, so the drawn day is the same; the rest over the window's other 60 days.
        const spread = (i % 60) - 30;
        const offset = i < 40 ? 0 : spread >= 0 ? spread + 1 : spread;
        const [planId, patientId] = plans[i % plans.length];
        const time = String(8 + (i % 12)).padStart(2, '0') + ':' + (i % 2 ? '30' : '00');
        await window.__LGV__.invoke('add_plan_session', { planId, patientId, kind: 'acupuncture', scheduledDate: key(offset), scheduledTime: time, durationMin: 45 });
      }
      return true;`, plans, from, Math.min(count, from + 200));
  }
  return page(app, `${TODAY} ${KEY_OF} return (await window.__LGV__.invoke('list_sessions_in_range', { start: key(-30), end: key(30) })).length;`);
}

// In-page timing: the router follows pushState + popstate; the clock stops at the first frame that
// shows the wanted state. The condition is written into the script itself: the page's
// Content-Security-Policy refuses new Function.
const NAVIGATE_AND_WAIT = (ready) => `
  const t0 = performance.now();
  history.pushState({}, '', args[0]);
  window.dispatchEvent(new PopStateEvent('popstate'));
  const ready = () => (${ready});
  while (!ready()) await new Promise((r) => requestAnimationFrame(r));
  return performance.now() - t0;`;

const CLICK_AND_WAIT = (ready) => `
  const button = [...document.querySelectorAll('button')].find((b) => b.textContent === args[0]);
  const t0 = performance.now();
  button.click();
  const ready = () => (${ready});
  while (!ready()) await new Promise((r) => requestAnimationFrame(r));
  return performance.now() - t0;`;

const calendarDrawn = `(() => { const c = document.querySelector('[data-testid="plan-calendar"]');
  return c !== null && c.querySelectorAll('[role="img"]').length > 0; })()`;
// The schedule marks the range its shown list was loaded for; a view counts as drawn once it shows its own.
const shownRange = `((document.querySelector('[data-testid="schedule-page"]') || { dataset: {} }).dataset.shownRange || '')`;
const localKey = (x) => `${x.getFullYear()}-${String(x.getMonth() + 1).padStart(2, '0')}-${String(x.getDate()).padStart(2, '0')}`;
const now = new Date();
const dayRange = `${localKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 30))}..${localKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() + 30))}`;
const monthRange = `${localKey(new Date(now.getFullYear(), now.getMonth(), 1))}..${localKey(new Date(now.getFullYear(), now.getMonth() + 1, 0))}`;
const monthDrawn = `${shownRange} === '${monthRange}' && document.querySelectorAll('[data-testid="schedule-month-chip"]').length > 0`;
const dayDrawn = `${shownRange} === '${dayRange}' && document.querySelectorAll('[data-testid="schedule-block"]').length > 0`;

// The host command alone, timed in the page the same way (bridge, query, JSON both ways).
const TIME_COMMAND = `
  const t0 = performance.now();
  await window.__LGV__.invoke(args[0], args[1]);
  return performance.now() - t0;`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;
const spread = (xs) => `${ms(median(xs))} (min ${ms(Math.min(...xs))})`;

const holder = await newSandbox('bench-record-service');
const service = await startService(holder, { port: Number(process.env.LGV_PORT ?? 8787) });
const sandboxes = [];
const apps = [];
try {
  const accessToken = await token(service.url);
  async function open(name) {
    const sandbox = await newSandbox(name);
    sandboxes.push(sandbox);
    const app = await launchApp(sandbox);
    apps.push(app);
    await page(app, `localStorage.setItem('lgv_token', args[0]); localStorage.setItem('lgv_locale', 'en'); return true;`, accessToken);
    return app;
  }

  // Patient page: both plans live in one store, so the two cases share one window.
  const detailApp = await open('bench-record-detail');
  const long = await preparePlan(detailApp, 520);
  const short = await preparePlan(detailApp, 4);
  await detailApp.open('/patients');
  await detailApp.find('[data-testid="patients-page"]', 90_000);
  const detail = { long: [], short: [], longCmd: [], shortCmd: [] };
  for (let run = 0; run < RUNS; run++) {
    for (const [name, p] of [['long', long], ['short', short]]) {
      await page(detailApp, NAVIGATE_AND_WAIT(`document.querySelector('[data-testid="patients-page"]') !== null`), '/patients');
      detail[name].push(await page(detailApp, NAVIGATE_AND_WAIT(calendarDrawn), `/patients/detail?id=${p.id}`));
      detail[`${name}Cmd`].push(await page(detailApp, TIME_COMMAND, 'list_plan_sessions', { planId: p.planId }));
    }
  }
  const line = (what, total, cmd) => `${what}: ${spread(total)}; list_plan_sessions alone ${spread(cmd)}`;
  console.log(`medians of ${RUNS} runs`);
  console.log(line(`patient page, 520-week plan (${long.sessions} sessions)`, detail.long, detail.longCmd));
  console.log(line(`patient page, 4-week plan (${short.sessions} sessions)`, detail.short, detail.shortCmd));
  console.log(`  ratio ${(median(detail.long) / median(detail.short)).toFixed(2)}× (target within 1.5×); ` +
    `without the command ${((median(detail.long) - median(detail.longCmd)) / (median(detail.short) - median(detail.shortCmd))).toFixed(2)}×`);

  // Schedule: the loaded range covers every patient, so each size has its own store and window.
  const schedule = {};
  for (const count of [3000, 100]) {
    const app = await open(`bench-record-schedule-${count}`);
    const inRange = await prepareSchedule(app, count);
    await app.open('/patients');
    await app.find('[data-testid="patients-page"]', 90_000);
    schedule[count] = { inRange, month: [], day: [], cmd: [] };
    for (let run = 0; run < RUNS; run++) {
      await page(app, NAVIGATE_AND_WAIT(`document.querySelector('[data-testid="patients-page"]') !== null`), '/patients');
      schedule[count].month.push(await page(app, NAVIGATE_AND_WAIT(monthDrawn), '/schedule'));
      schedule[count].day.push(await page(app, CLICK_AND_WAIT(dayDrawn), 'Day'));
      const [start, end] = dayRange.split('..');
      schedule[count].cmd.push(await page(app, TIME_COMMAND, 'list_sessions_in_range', { start, end }));
    }
  }
  for (const count of [3000, 100]) {
    const s = schedule[count];
    console.log(`schedule, ${s.inRange} sessions in the ±30-day window: day view ${spread(s.day)}; ` +
      `list_sessions_in_range alone ${spread(s.cmd)}; month view ${spread(s.month)}`);
  }
  const [big, small] = [schedule[3000], schedule[100]];
  console.log(`  day view ratio ${(median(big.day) / median(small.day)).toFixed(2)}× (target within 1.5×); ` +
    `month view ratio ${(median(big.month) / median(small.month)).toFixed(2)}×`);
} finally {
  for (const app of apps) await app.quit().catch(() => {});
  await service.stop();
  for (const s of sandboxes) await s.dispose();
  await holder.dispose();
}
