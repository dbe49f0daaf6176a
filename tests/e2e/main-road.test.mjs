// The main road in the real window: a patient with an address and an insurer, a five-step consultation
// with its AI diagnosis stored in a new visit, the billing codes confirmed into it, and a plan activated
// whose generated sessions match the preview. Run once in English and once in Chinese.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, newSandbox, serviceBinary, startService } from './lib/app.mjs';
import { launchSignedIn } from './lib/signin.mjs';

const built = existsSync(serviceBinary);
const skip = !built && 'lingvale-service is not built';
let sandbox;
let service;
let app;


async function call(cmd, args = {}) {
  const r = await app.invoke(cmd, args);
  assert.ok(r.ok, `${cmd}: ${r.error}`);
  return r.value;
}

const css = (selector) => app.find(selector);
async function type(selector, text) {
  const el = await css(selector);
  await el.clear();
  await el.sendKeys(text);
}
async function click(selector) {
  const el = await css(selector);
  await app.driver.executeScript('arguments[0].scrollIntoView({block: "center"})', el);
  await el.click();
}
async function clickText(tag, text) {
  const el = await app.until(async () => {
    const all = await app.driver.findElements(By.xpath(`//${tag}[normalize-space(.)=${JSON.stringify(text)}]`));
    return all[0] ?? null;
  }, `${tag} "${text}"`);
  await app.driver.executeScript('arguments[0].scrollIntoView({block: "center"})', el);
  await el.click();
}
const textOf = async (selector) => (await css(selector)).getText();

before(async () => {
  if (!built) return;
  sandbox = await newSandbox('main-road');
  service = await startService(sandbox);
  ({ app } = await launchSignedIn(sandbox, service));
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

let patientId = '';

test('a new patient is stored with the address document and the chosen insurer', { skip }, async () => {
  await app.evalAsync('localStorage.setItem("lgv_locale", "en"); return true;');
  await app.open('/patients');
  // The first screen waits for the sign-in check against the service.
  await app.find('[data-testid="patients-page"]', 90_000);
  await clickText('button', '+ New Patient');
  await type('[data-testid="patient-form"] [name="first_name"]', 'Ann');
  await type('[data-testid="patient-form"] [name="last_name"]', 'Lee');
  await type('[data-testid="patient-form"] [name="dob"]', '1980-03-15');
  await type('[data-testid="patient-form"] [name="allergies"]', 'penicillin, shellfish');
  await type('[data-testid="patient-form"] [name="street"]', '12 Harbor Rd');
  await type('[data-testid="patient-form"] [name="city"]', 'Oakland');
  await type('[data-testid="patient-form"] [name="state"]', 'CA');
  await type('[data-testid="patient-form"] [name="zip"]', '94607');
  await click('[data-testid="patient-form"] select[name="gender"] option[value="female"]');
  await click('[data-testid="patient-form"] select[name="insurance_id"] option[value="pacific-crest"]');
  await click('[data-testid="patient-form"] select[name="insurance_plan_id"] option[value="pacific-crest-ppo-gold"]');
  await type('[data-testid="patient-form"] [name="insurance_policy"]', 'PC-1234');
  await clickText('button', 'Save');

  await eventually('the patient page after saving', async () =>
    (await app.driver.getCurrentUrl()).includes('/patients/detail?id='));
  const patients = await call('list_patients');
  assert.equal(patients.length, 1);
  const [p] = patients;
  patientId = p.id;
  assert.equal(p.name, 'Ann Lee');
  assert.equal(p.address, '{"street":"12 Harbor Rd","city":"Oakland","state":"CA","zip":"94607"}');
  assert.equal(p.insurance_id, 'pacific-crest');
  assert.equal(p.insurance_plan_id, 'pacific-crest-ppo-gold');
  assert.equal(p.insurance_policy, 'PC-1234');
  assert.equal(p.medical_history, null);
  assert.equal(p.emergency_contact, null);

  await app.open('/patients');
  const entry = await textOf('[data-testid="patient-entry"]');
  assert.match(entry, /Ann Lee/);
  assert.match(entry, /Allergy: penicillin, shellfish/);
  await app.screenshot('main-road-patient-list');
});

for (const locale of ['en', 'zh']) {
  test(`consultation, codes and plan in ${locale}`, { skip }, async () => {
    await app.evalAsync('localStorage.setItem("lgv_locale", args[0]); return true;', locale);
    await app.open(`/patients/${patientId}/visits/new`);
    await css('[data-testid="consult-patient"]');
    if (locale === 'zh') await css('[data-testid="prefill-banner"]');

    await type('textarea[name="chief-complaint"]', 'Insomnia and palpitations for three weeks');
    // The second consultation starts from the first one's findings (the prefill) and adds to them.
    const added = locale === 'en' ? ['insomnia', 'palpitations', 'fatigue'] : ['dizziness'];
    const expectedSymptoms = locale === 'en' ? added : ['insomnia', 'palpitations', 'fatigue', ...added];
    await click('[data-testid="step-tab-1"]');
    const symptom = await css('input[name="symptom"]');
    for (const s of added) await symptom.sendKeys(s, Key.ENTER);
    await click('[data-testid="step-tab-2"]');
    if (locale === 'en') {
      await clickText('button', 'Pale');
      await clickText('span', 'Thin white');
    }
    await click('[data-testid="tongue-zone-tip"] ellipse');
    await click('[data-testid="step-tab-3"]');
    await type('input[name="pulse-rate"]', '78');
    if (locale === 'en') {
      await click('[data-testid="pulse-quality-细"]');
      await click('[data-testid="pulse-quality-弱"]');
    }
    await click('[data-testid="step-tab-4"]');
    await type('input[name="duration"]', '3 weeks');
    await app.screenshot(`main-road-consultation-${locale}`);
    await click('[data-testid="consult-submit"]');

    await css('[data-testid="diagnosis-panel"]');
    await eventually('the saved chip', async () =>
      (await textOf('[data-testid="diagnosis-panel"]')).includes(locale === 'en' ? 'Saved' : '已保存'));
    await css('[data-testid="plan-section"]');
    await app.screenshot(`main-road-result-${locale}`);

    const visits = await call('list_visits', { patientId });
    assert.equal(visits.length, locale === 'en' ? 1 : 2);
    const visit = visits[0];
    assert.deepEqual(JSON.parse(visit.symptoms), expectedSymptoms);
    const tongue = JSON.parse(visit.tongue);
    assert.equal(tongue.color, '淡白');
    assert.equal(tongue.coating, '薄白');
    assert.equal(tongue.moisture, '适中');
    assert.deepEqual(tongue.zones, { tip: 'abnormal', center: '', root: '', sides: '' });
    assert.equal(tongue.has_photo, false);
    const pulse = JSON.parse(visit.pulse);
    assert.equal(pulse.rate, '78');
    assert.equal(pulse.quality, '细,弱');
    assert.equal(Object.keys(pulse.positions).length, 6);
    const diagnosis = JSON.parse(visit.diagnosis);
    assert.ok(Array.isArray(diagnosis.patterns) && diagnosis.patterns.length > 0, visit.diagnosis);
    assert.equal(visit.time, '09:00');
    assert.equal(visit.duration_min, 60);
    assert.equal(visit.icd10_codes, null);

    // Billing codes into the visit.
    if (diagnosis.insurance_codes) {
      await clickText('button', locale === 'en' ? 'Confirmed ✓' : '已确认 ✓');
      await css('[data-testid="billing-confirmed"]');
      const billed = await call('get_visit', { id: visit.id });
      const icd = JSON.parse(billed.icd10_codes);
      const suggested = diagnosis.insurance_codes.icd10_suggestions ?? [];
      assert.deepEqual(icd.map((c) => c.code), suggested.map((c) => c.code));
      assert.ok(Array.isArray(JSON.parse(billed.cpt_codes)));
      assert.equal(billed.diagnosis, visit.diagnosis);
    }

    // The proposed formula's reference record, found by its Chinese name through the library search.
    if (locale === 'en' && (diagnosis.herbal_treatment ?? []).length > 0) {
      await click('[data-testid="plan-formula"] button[title="View formula details"]');
      await eventually('the formula record', async () => {
        const found = await app.driver.findElements(By.css('[data-testid="knowledge-detail"] [role="tab"]'));
        return found.length === 3;
      });
      assert.notEqual(await textOf('[data-testid="knowledge-detail-title"]'), '');
      await app.screenshot('main-road-formula-detail');
      await click('[data-testid="knowledge-detail"] button[aria-label="Close"]');
    }

    // The plan, with the preview's counts.
    const acuCount = Number(await textOf('[data-testid="plan-count-acu"]'));
    const herbEl = await app.driver.findElements(By.css('[data-testid="plan-count-herb"]'));
    const herbCount = herbEl.length ? Number(await herbEl[0].getText()) : 0;
    const endsOn = await textOf('[data-testid="plan-end-date"]');
    await click('[data-testid="plan-activate"]');
    await css('[data-testid="plan-activated"]');

    const plan = await call('get_active_plan', { patientId });
    assert.equal(plan.created_visit_id, visit.id);
    assert.equal(plan.ends_on, endsOn);
    assert.equal(plan.acupuncture_cadence, 2);
    assert.equal(plan.herb_cadence_days, 7);
    const sessions = await call('list_plan_sessions', { planId: plan.id });
    const acu = sessions.filter((s) => s.kind === 'acupuncture');
    const refills = sessions.filter((s) => s.kind === 'herb_refill');
    assert.equal(acu.length, acuCount);
    assert.equal(refills.length, herbCount);
    assert.ok(acu.every((s) => s.scheduled_time === '09:00' && s.duration_min === 60));
    await app.screenshot(`main-road-activated-${locale}`);

    // A language switch after activation keeps the activated note: no second, superseding plan.
    await clickText('button', locale === 'en' ? '中' : 'EN');
    await css('[data-testid="plan-activated"]');
    assert.equal((await app.driver.findElements(By.css('[data-testid="plan-section"]'))).length, 0);
  });
}

test('the second plan supersedes the first and the list shows the next session', { skip }, async () => {
  const plan = await call('get_active_plan', { patientId });
  const visits = await call('list_visits', { patientId });
  assert.equal(plan.created_visit_id, visits[0].id);

  // The plans start today: the untimed herb refill comes first in the host's order.
  await app.evalAsync('localStorage.setItem("lgv_locale", "en"); return true;');
  await app.open('/patients');
  const chip = await textOf('[data-testid="patient-next-session"]');
  assert.match(chip, /Herb · Today/);
  assert.match(await textOf('[data-testid="patient-entry"]'), /In treatment/);
  await app.screenshot('main-road-patient-list-in-treatment');
});

test('with the service stopped, a consultation shows its failure where the submit button is', { skip }, async () => {
  await app.evalAsync('localStorage.setItem("lgv_locale", "en"); return true;');
  await app.open(`/patients/${patientId}/visits/new`);
  await css('[data-testid="consult-patient"]');
  await service.stop();
  await type('textarea[name="chief-complaint"]', 'Headache since the morning');
  await click('[data-testid="step-tab-4"]');
  await click('[data-testid="consult-submit"]');
  const box = await css('[data-testid="consult-error"]');
  assert.match(await box.getText(), /The service could not be reached/);
  await eventually('the failure inside the window', async () => app.driver.executeScript(
    `const r = arguments[0].getBoundingClientRect();
     return r.top >= 0 && r.bottom <= window.innerHeight && r.left >= 0 && r.right <= window.innerWidth;`, box));
  await app.screenshot('main-road-diagnosis-unreachable');
});
