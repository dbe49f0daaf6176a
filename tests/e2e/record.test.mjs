// The patient's record over time in the real window: after a consultation with an activated plan, the
// patient page shows the plan and its calendar; the day dialog completes, retimes, adds and cancels
// sessions through the host; the schedule page shows those changes and warns before a conflicting move;
// the plan dialog saved with only a note keeps a session retimed on its own; the visit history and a visit
// record read back the consultation. Run once in English and once in Chinese.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { eventually, newSandbox, serviceBinary, startService } from './lib/app.mjs';
import { launchSignedIn, postJson } from './lib/signin.mjs';

const built = existsSync(serviceBinary);
const skip = !built && 'lingvale-service is not built';
let sandbox;
let service;
let app;
let token = '';

const TEXT = {
  en: {
    dayOf: 'Day 1 of 14',
    markDone: 'Mark done',
    undo: 'Undo',
    edit: 'Edit',
    del: 'Delete',
    confirm: 'Confirm',
    save: 'Save',
    add: '+ Add appointment',
    day: 'Day',
    next: '›',
    modify: 'Modify Plan',
    // Each language's patient gets its own hours, so the two runs' sessions never overlap each other.
    slot: { retime: '14:30', added: '15:15', moved: '15:00' },
    conflict: (name) => `Overlaps ${name} at 14:30. Continue?`,
    history: 'Visit History (1)',
    intake: 'Visit ·',
  },
  zh: {
    dayOf: '第 1 天 / 共 14 天',
    markDone: '标记完成',
    undo: '撤销',
    edit: '编辑',
    del: '删除',
    confirm: '确认',
    save: '保存',
    add: '+ 添加预约',
    day: '日',
    next: '›',
    modify: '调整疗程',
    slot: { retime: '16:30', added: '17:15', moved: '17:00' },
    conflict: (name) => `与 ${name} 在 16:30 的预约冲突，仍要继续吗？`,
    history: '就诊历史 (1)',
    intake: '就诊 ·',
  },
};

const post = (path, body, bearer) => postJson(service.url, path, body, bearer);

async function call(cmd, args = {}) {
  const r = await app.invoke(cmd, args);
  assert.ok(r.ok, `${cmd}: ${r.error}`);
  return r.value;
}

const css = (selector) => app.find(selector);
const textOf = async (selector) => (await css(selector)).getText();
// The text as written, before the style sheet's upper-casing of card titles.
const contentOf = async (selector) => (await css(selector)).getAttribute('textContent');
async function clickEl(el) {
  await app.driver.executeScript('arguments[0].scrollIntoView({block: "center"})', el);
  await el.click();
}
const click = async (selector) => clickEl(await css(selector));
async function clickText(tag, text, scope = '') {
  const el = await app.until(async () => {
    const all = await app.driver.findElements(By.xpath(`${scope}//${tag}[normalize-space(.)=${JSON.stringify(text)}]`));
    return all[0] ?? null;
  }, `${tag} "${text}"`);
  await clickEl(el);
}
// Date and time fields take their value the way React listens for it: the native setter, then "input".
async function setField(selector, value) {
  const el = await css(selector);
  await app.driver.executeScript(
    `const el = arguments[0];
     const proto = el.tagName === 'TEXTAREA' ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
     Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, arguments[1]);
     el.dispatchEvent(new Event('input', { bubbles: true }));`,
    el,
    value,
  );
}
const pageToday = async () =>
  app.driver.executeScript(
    'const d = new Date(); return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;',
  );
function plusDays(key, n) {
  const [y, m, d] = key.split('-').map(Number);
  const t = new Date(Date.UTC(y, m - 1, d + n));
  return t.toISOString().slice(0, 10);
}
async function dayRows() {
  return app.driver.findElements(By.css('[data-testid="day-session-manager"] [data-testid="day-session-row"]'));
}

before(async () => {
  if (!built) return;
  sandbox = await newSandbox('record');
  service = await startService(sandbox);
  ({ app, token } = await launchSignedIn(sandbox, service));
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

/** What a consultation leaves behind: a visit with the service's diagnosis and an activated plan from today. */
async function consultation(name, today) {
  const patient = await call('create_patient', { data: { name, first_name: name.split(' ')[0], last_name: name.split(' ')[1], gender: 'female', dob: '1980-03-15' } });
  const request = {
    chief_complaint: 'Insomnia and palpitations for three weeks',
    symptoms: ['insomnia', 'palpitations', 'fatigue'],
    tongue: { color: '淡白', coating: '薄白' },
    pulse: { rate: '78', quality: '细,弱' },
    is_pregnant: false,
  };
  const diagnosis = await post('/diagnosis/', request, token);
  const visit = await call('create_visit', {
    data: {
      patient_id: patient.id,
      date: today,
      time: '09:00',
      duration_min: 60,
      chief_complaint: request.chief_complaint,
      symptoms: JSON.stringify(request.symptoms),
      tongue: JSON.stringify({ ...request.tongue, moisture: '适中', zones: { tip: 'abnormal' }, has_photo: false }),
      pulse: JSON.stringify(request.pulse),
    },
  });
  await call('save_diagnosis_to_visit', { visitId: visit.id, diagnosisJson: JSON.stringify(diagnosis) });
  const formula = { name: '归脾汤', herbs: [{ herb: '黄芪', dose: '15g' }, { herb: '当归', dose: '9g' }] };
  const acupoints = { points: [{ name: '神门', code: 'HT7', laterality: 'bilateral', technique: 'needle' }] };
  const plan = await call('create_treatment_plan', {
    data: {
      patient_id: patient.id,
      created_visit_id: visit.id,
      started_on: today,
      weeks: 2,
      acupuncture_cadence: 2,
      herb_cadence_days: 7,
      formula_json: JSON.stringify(formula),
      acupoints_json: JSON.stringify(acupoints),
      visit_time: '09:00',
      visit_duration_min: 60,
    },
  });
  return { patient, visit, plan, diagnosis };
}

for (const locale of ['en', 'zh']) {
  const tx = TEXT[locale];
  const { slot } = tx;
  test(`the record over time in ${locale}`, { skip }, async () => {
    await app.evalAsync('localStorage.setItem("lgv_locale", args[0]); return true;', locale);
    const today = await pageToday();
    const name = locale === 'en' ? 'Ann Lee' : 'Mei Chen';
    const { patient, visit, plan } = await consultation(name, today);
    const sessionsNow = async () => call('list_plan_sessions', { planId: plan.id });
    const acuOn = async (date) => (await sessionsNow()).filter((s) => s.kind === 'acupuncture' && s.scheduled_date === date);

    // The patient page: plan card and calendar dots for today's acupuncture and refill.
    await app.open(`/patients/detail?id=${patient.id}`);
    await css('[data-testid="plan-card"]', 90_000);
    assert.equal(await textOf('[data-testid="plan-day-of"]'), tx.dayOf);
    const todayCell = `[data-testid="plan-day-${today}"]`;
    await css(todayCell);
    assert.equal((await app.driver.findElements(By.css(`${todayCell} [role="img"]`))).length, 2);
    await app.screenshot(`record-detail-${locale}`);

    // Complete today's acupuncture session in the day dialog.
    await click(todayCell);
    await css('[data-testid="day-session-manager"]');
    assert.equal((await dayRows()).length, 2);
    const acuRow = (await dayRows())[1];
    await clickEl(await acuRow.findElement(By.css(`button[title="${tx.markDone}"]`)));
    await eventually('the completed session', async () => (await acuOn(today))[0].completed_at !== null);
    await eventually('the undo button', async () =>
      (await app.driver.findElements(By.css(`[data-testid="day-session-manager"] button[title="${tx.undo}"]`))).length === 1);
    await click('[data-testid="day-session-manager"] button[aria-label="Close"]');

    // Retime the session three days on, and add a second one beside it.
    const later = plusDays(today, 3);
    await click(`[data-testid="plan-day-${later}"]`);
    await css('[data-testid="day-session-manager"]');
    await clickEl(await (await dayRows())[0].findElement(By.css(`button[title="${tx.edit}"]`)));
    await setField('[data-testid="session-time-editor"] input[name="session-time"]', slot.retime);
    await setField('[data-testid="session-time-editor"] input[name="session-length"]', '45');
    await clickText('button', tx.save, '//*[@data-testid="session-time-editor"]');
    await eventually('the retimed session', async () => {
      const [s] = await acuOn(later);
      return s?.scheduled_time === slot.retime && s.duration_min === 45;
    });
    await clickText('button', tx.add);
    await setField('[data-testid="add-session-form"] input[name="session-time"]', slot.added);
    await clickText('button', tx.save, '//*[@data-testid="add-session-form"]');
    await eventually('the added session', async () => (await acuOn(later)).length === 2);
    await eventually('the added row', async () => (await dayRows()).length === 2);
    await app.screenshot(`record-day-dialog-${locale}`);
    await click('[data-testid="day-session-manager"] button[aria-label="Close"]');

    // Cancel the session a week on.
    const week = plusDays(today, 7);
    const [cancelled] = await acuOn(week);
    await click(`[data-testid="plan-day-${week}"]`);
    const weekRows = await dayRows();
    const weekAcu = weekRows[weekRows.length - 1];
    await clickEl(await weekAcu.findElement(By.css(`button[title="${tx.del}"]`)));
    await clickText('button', tx.confirm);
    await eventually('the cancelled session', async () => !(await sessionsNow()).some((s) => s.id === cancelled.id));
    await eventually('the row to go', async () => (await dayRows()).length === weekRows.length - 1);
    await click('[data-testid="day-session-manager"] button[aria-label="Close"]');

    // The plan dialog saved with only a note changed leaves the retimed session as it was.
    await clickText('button', tx.modify);
    await css('[data-testid="plan-edit-dialog"]');
    await setField('[data-testid="plan-edit-dialog"] textarea[name="plan-notes"]', 'Sleep diary each morning');
    await app.screenshot(`record-plan-dialog-${locale}`);
    await click('[data-testid="plan-save"]');
    await eventually('the dialog to close', async () =>
      (await app.driver.findElements(By.css('[data-testid="plan-edit-dialog"]'))).length === 0);
    const saved = await call('get_active_plan', { patientId: patient.id });
    assert.equal(saved.notes, 'Sleep diary each morning');
    const kept = (await acuOn(later)).map((s) => [s.scheduled_time, s.duration_min]);
    assert.deepEqual(kept, [[slot.retime, 45], [slot.added, 60]]);

    // The schedule page shows the changes: the done session today, the retimed one three days on.
    await app.open('/schedule');
    await css('[data-testid="schedule-month-view"]');
    await app.screenshot(`record-schedule-month-${locale}`);
    await clickText('button', tx.day);
    await eventually('today in the day view', async () =>
      (await app.driver.findElements(By.xpath(`//*[@data-testid="schedule-block"][contains(., ${JSON.stringify(name)})]`))).length > 0);
    const todayBlock = await app.driver.findElement(By.xpath(`//*[@data-testid="schedule-block"][contains(., ${JSON.stringify(name)})]`));
    assert.equal(await todayBlock.getCssValue('text-decoration-line'), 'line-through');
    for (let i = 0; i < 3; i++) await clickText('button', tx.next);
    await eventually('the day three days on', async () =>
      (await app.driver.executeScript('return document.querySelector("[data-testid=schedule-page]").dataset.day')) === later);
    const blocks = async () => app.driver.findElements(By.xpath(`//*[@data-testid="schedule-block"][contains(., ${JSON.stringify(name)})]`));
    await eventually('both blocks', async () => (await blocks()).length === 2);
    const [first, second] = await blocks();
    assert.ok((await first.getText()).startsWith(`${slot.retime} `));
    assert.equal(await first.getAttribute('data-conflict'), 'false'); // 45 minutes end as the added session begins

    // Moving the added session a quarter of an hour earlier overlaps the retimed one: the warning names it.
    await clickEl(second);
    await css('[data-testid="reschedule-dialog"]');
    await setField('[data-testid="reschedule-dialog"] input[name="reschedule-time"]', slot.moved);
    await clickText('button', tx.save, '//*[@data-testid="reschedule-dialog"]');
    assert.equal(await textOf('[data-testid="conflict-warning"]'), tx.conflict(name));
    await app.screenshot(`record-schedule-conflict-${locale}`);
    await clickText('button', tx.confirm);
    await eventually('the moved session', async () => (await acuOn(later)).some((s) => s.scheduled_time === slot.moved));
    await eventually('the dialog to close', async () =>
      (await app.driver.findElements(By.css('[data-testid="reschedule-dialog"]'))).length === 0);
    await eventually('the conflict marks', async () => {
      const marks = await Promise.all((await blocks()).map((b) => b.getAttribute('data-conflict')));
      return marks.length === 2 && marks.every((m) => m === 'true');
    });
    await app.screenshot(`record-schedule-day-${locale}`);

    // The visit history and the visit record.
    await app.open(`/patients/detail?id=${patient.id}`);
    await click('[data-testid="view-all-visits"]');
    await css('[data-testid="visits-page"]');
    assert.equal(await contentOf('[data-testid="visits-heading"]'), tx.history);
    assert.match(await textOf('[data-testid="visit-intake"]'), /Insomnia and palpitations/);
    await app.open(`/patients/${patient.id}/visits/${visit.id}`);
    await css('[data-testid="visit-record"]');
    assert.ok((await contentOf('[data-testid="visit-intake"]')).includes(`${tx.intake} ${today}`));
    const tongue = await textOf('[data-testid="visit-tongue"]');
    assert.equal(tongue, locale === 'en' ? 'Color: Pale · Coating: Thin white · Moisture: Normal' : '舌色: 淡白 · 舌苔: 薄白 · 润燥: 适中');
    const links = await app.driver.findElements(By.css('[data-testid="visit-documents"] a'));
    assert.equal(links.length, 5); // no billing codes confirmed: no claim button
    for (const a of links) assert.match(await a.getAttribute('href'), new RegExp(`visitId=${visit.id}`));
    await css('[data-testid="visit-billing"]');
    await app.screenshot(`record-visit-${locale}`);
  });
}
