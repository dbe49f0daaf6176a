// Large answers through the page bridge in the real window: lists of records cross the web view in the
// bridge's column form and resolve to exactly what lgv-harness answers over the same data folder (same
// keys in the same order, same values, non-ASCII text and escapes included); other answers cross as
// they are.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { buildDir, launchApp, newSandbox } from './lib/app.mjs';

const harness = path.join(buildDir, 'tools', 'lgv-harness');
const skip = !existsSync(harness) && 'lgv-harness is not built';
let sandbox;
let app;
const made = {};

// Text that takes every kind of escape and character the JSON writer meets.
const awkward = (i) => `患者 ${i} «Zhāng» "quoted" back\\slash\nnext\tline \u0001 </script> 🌿 ${'x'.repeat(i % 7)}`;

async function page(body, ...args) {
  const r = await app.evalAsync(body, ...args);
  assert.ok(r.ok, r.error);
  return r.value;
}

before(async () => {
  if (skip) return;
  sandbox = await newSandbox('bridge-answers');
  app = await launchApp(sandbox);
  Object.assign(made, await page(`
    const invoke = window.__LGV__.invoke;
    const [count, awkward] = [args[0], args[1]];
    let first;
    for (let i = 0; i < count; i++) {
      const p = await invoke('create_patient', { data: { name: awkward[i % awkward.length], notes: i % 3 ? null : awkward[(i + 1) % awkward.length],
        phone: i % 2 ? '555-01' + i : null, allergies: i % 5 ? null : '' } });
      first ??= p;
    }
    const v = await invoke('create_visit', { data: { patient_id: first.id, date: '2027-03-01' } });
    const plan = await invoke('create_treatment_plan', { data: { patient_id: first.id, created_visit_id: v.id, started_on: '2027-03-01',
      weeks: 52, acupuncture_cadence: 5, herb_cadence_days: 1, formula_json: JSON.stringify({ herbs: [{ herb: '黄芪', grams: 9 }] }) } });
    return { patientId: first.id, planId: plan.id };`, 100, Array.from({ length: 9 }, (_, i) => awkward(i))));
});

after(async () => {
  await app?.quit();
  await sandbox?.dispose();
});

// Each call's answer from lgv-harness over the window's own data folder, one envelope a line.
async function harnessAnswers(calls) {
  const child = promisify(execFile)(harness, ['stdio'], { env: sandbox.env, maxBuffer: 64 * 1024 * 1024 });
  child.child.stdin.end(calls.map((c) => JSON.stringify(c)).join('\n') + '\n');
  const { stdout } = await child;
  return stdout.trim().split('\n').map((line) => JSON.parse(line));
}

test('list answers resolve to what lgv-harness answers, large ones crossing as columns', { skip }, async () => {
  const calls = [
    { cmd: 'list_patients', args: {} },
    { cmd: 'list_plan_sessions', args: { planId: made.planId } },
    { cmd: 'list_sessions_in_range', args: { start: '2027-01-01', end: '2027-12-31' } },
    { cmd: 'get_patient', args: { id: made.patientId } },
    { cmd: 'get_active_plan', args: { patientId: made.patientId } },
    { cmd: 'list_visits', args: { patientId: made.patientId } },
  ];
  const seen = await page(`
    const out = [];
    const post = (m) => window.webkit.messageHandlers.lgv.postMessage(m);
    for (const { cmd, args: a } of args[0]) {
      const value = await window.__LGV__.invoke(cmd, a);
      const rows = Array.isArray(value) ? value : [];
      const raw = JSON.parse(await post(JSON.stringify({ cmd, args: a })));
      out.push({
        text: JSON.stringify(value),
        plainRows: rows.every((r) => Object.getPrototypeOf(r) === Object.prototype && !Object.isFrozen(r)),
        packed: rows.every((_, i) => Object.prototype.hasOwnProperty.call(rows, i)),
        columns: raw.cols !== undefined,
        rows: rows.length,
      });
    }
    return out;`, calls);
  const expected = await harnessAnswers(calls);
  calls.forEach(({ cmd }, i) => {
    assert.equal(expected[i].ok, true, `${cmd}: ${expected[i].error}`);
    assert.equal(seen[i].text, JSON.stringify(expected[i].value), cmd);
    assert.ok(seen[i].plainRows && seen[i].packed, cmd);
  });
  const [patients, sessions, inRange, one, plan, visits] = seen;
  assert.equal(patients.rows, 100);
  assert.ok(sessions.rows > 600 && inRange.rows > 300, `${sessions.rows} sessions, ${inRange.rows} in range`);
  assert.deepEqual([patients, sessions, inRange].map((s) => s.columns), [true, true, true]);
  assert.deepEqual([one, plan, visits].map((s) => s.columns), [false, false, false]);
});

test('rows made from columns are each their own: a change to one leaves the others and the next answer alone', { skip }, async () => {
  const r = await page(`
    const invoke = window.__LGV__.invoke;
    const a = await invoke('list_plan_sessions', { planId: args[0] });
    a[0].kind = 'changed';
    a[1].extra = 1;
    const b = await invoke('list_plan_sessions', { planId: args[0] });
    return [a[2].kind !== 'changed', !('extra' in a[2]), b[0].kind !== 'changed', !('extra' in b[1]), Object.keys(b[0])];`, made.planId);
  assert.deepEqual(r.slice(0, 4), [true, true, true, true]);
  const [expected] = await harnessAnswers([{ cmd: 'list_plan_sessions', args: { planId: made.planId } }]);
  assert.deepEqual(r[4], Object.keys(expected.value[0]));
});
