// The clinic's documents in the real window: a superbill, a SOAP note (with a saved draft that survives a
// reload) and a prior-authorisation letter written by the stand-in service, each found as a PDF in the
// patient's folder and read back with poppler's pdftotext, Chinese text included; for a patient with a
// Chinese name and one with a Vietnamese name, the names read back exactly and every word lies inside
// the documents' margins.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import { eventually, launchApp, newSandbox, serviceBinary, startService } from './lib/app.mjs';
import { signInFromPage } from './lib/signin.mjs';

const built = existsSync(serviceBinary);
let sandbox;
let service;
let app;
let patientId;
let visitId;
let vietnameseId;
let vietnameseVisitId;

const PATIENT_NAME = '李伟 / Li Wei';
const VIETNAMESE_NAME = 'Nguyễn Thị Hương';
const VISIT_DATE = '2025-01-09';

before(async () => {
  if (!built) return;
  sandbox = await newSandbox('documents');
  service = await startService(sandbox);
  app = await launchApp(sandbox);
  await signInFromPage(app, service, { email: 'lin@example.com', password: 'correct horse battery', name: 'Lin Zhao' });

  const check = (answer) => {
    assert.ok(answer.ok, answer.error);
    return answer.value;
  };
  check(await app.invoke('upsert_clinic_profile', {
    data: {
      clinic_name: 'Green Valley Acupuncture',
      clinic_address: '123 Main St, Los Angeles, CA 90001',
      clinic_phone: '(555) 123-4567',
      provider_name: 'Lin Zhao',
      provider_credentials: 'L.Ac.',
      npi_number: '1234567893',
      state_license: 'AC12345',
    },
  }));
  patientId = check(await app.invoke('create_patient', {
    data: { name: PATIENT_NAME, dob: '1980-07-15', gender: 'male', insurance_id: 'pacific-crest', insurance_policy: 'W123456789' },
  })).id;
  const visit = check(await app.invoke('create_visit', {
    data: {
      patient_id: patientId,
      date: VISIT_DATE,
      chief_complaint: '腰痛 three weeks',
      tongue: JSON.stringify({ color: 'pale', coating: 'thin white', zones: {}, has_photo: false }),
      pulse: JSON.stringify({ rate: 'slow', quality: 'weak', positions: {} }),
      pain_scale_pre: 7,
      insurance_plan_id: 'pacific-crest-ppo-gold',
    },
  }));
  visitId = visit.id;
  check(await app.invoke('save_diagnosis_to_visit', {
    visitId,
    diagnosisJson: JSON.stringify({
      patterns: [{ pattern_name_cn: '脾气虚', pattern_name_en: 'Spleen Qi Deficiency', confidence: 0.8, framework: 'zangfu', explanation: '' }],
      acupuncture_treatment: [{ point_name_cn: '足三里', point_name_en: 'Zusanli', point_code: 'ST36', indication_en: 'Tonifies qi' }],
      herbal_treatment: [{ formula_name_cn: '四君子汤', formula_name_en: 'Si Jun Zi Tang', composition: [{ herb: '人参', herb_en: 'Ren Shen', dosage: '9g' }] }],
    }),
  }));
  vietnameseId = check(await app.invoke('create_patient', {
    data: { name: VIETNAMESE_NAME, dob: '1975-03-02', gender: 'female', insurance_id: 'pacific-crest', insurance_policy: 'V55501' },
  })).id;
  vietnameseVisitId = check(await app.invoke('create_visit', {
    data: { patient_id: vietnameseId, date: VISIT_DATE, chief_complaint: 'Neck pain for two weeks', pain_scale_pre: 5, insurance_plan_id: 'pacific-crest-ppo-gold' },
  })).id;
  check(await app.invoke('save_diagnosis_to_visit', {
    visitId: vietnameseVisitId,
    diagnosisJson: JSON.stringify({
      patterns: [{ pattern_name_cn: '肝气郁结', pattern_name_en: 'Liver Qi Stagnation', confidence: 0.7, framework: 'zangfu', explanation: '' }],
      herbal_treatment: [{ formula_name_cn: '逍遥散', formula_name_en: 'Xiao Yao San', composition: [{ herb: '柴胡', herb_en: 'Chai Hu', dosage: '9g' }] }],
    }),
  }));
  for (const id of [visitId, vietnameseVisitId]) check(await app.invoke('update_visit_billing', {
    visitId: id,
    data: {
      treatment_start: '09:00',
      treatment_end: '09:45',
      icd10_codes: JSON.stringify([{ code: 'M54.5', description: 'Low back pain' }]),
      cpt_codes: JSON.stringify([
        { code: '97810', description: 'Acupuncture, initial 15 min', units: 1, fee: 80 },
        { code: '97811', description: 'Acupuncture, each addl 15 min', units: 3, fee: 50 },
      ]),
    },
  }));
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

const button = (text) =>
  app.until(until.elementLocated(By.xpath(`//button[normalize-space(.)="${text}"]`)), `the button ${text}`);
const textShown = (text) =>
  app.until(until.elementLocated(By.xpath(`//*[contains(normalize-space(.), "${text}")]`)), `the text ${text}`);
const labelled = async (label) => {
  const element = await app.until(until.elementLocated(By.xpath(`//label[normalize-space(.)="${label}"]`)), `the label ${label}`);
  return app.driver.findElement(By.id(await element.getAttribute('for')));
};

const folder = (id = patientId) => path.join(sandbox.dataDir, 'claims', id);
// Poppler marks a right-to-left stretch with embedding controls; they are no part of the text.
const pdfText = (file) => execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }).replace(/[\u202a-\u202e\u2066-\u2069]/g, '').replace(/\s+/g, ' ');

// The documents write between 15 and 195 mm of an A4 page's width (in points, as poppler gives boxes).
const MARGIN_LEFT = (15 * 72) / 25.4;
const MARGIN_RIGHT = (195 * 72) / 25.4;

/** Every word of the PDF whose box crosses the margins (pdftotext -bbox), as "word xMin–xMax". */
function wordsOutsideMargins(file) {
  const bbox = execFileSync('pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' });
  const outside = [];
  for (const m of bbox.matchAll(/<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">(.*)<\/word>/g)) {
    const [xMin, xMax] = [Number(m[1]), Number(m[2])];
    if (xMin < MARGIN_LEFT - 0.05 || xMax > MARGIN_RIGHT + 0.05) outside.push(`${m[3]} ${xMin}–${xMax}`);
  }
  return outside;
}

function assertNameAndMargins(file, name) {
  const text = pdfText(file);
  assert.ok(text.includes(`Patient: ${name}`), `${path.basename(file)} names ${name}: ${text.slice(0, 200)}`);
  assert.deepEqual(wordsOutsideMargins(file), [], `${path.basename(file)} keeps inside its margins`);
}
const fileNamePart = '李伟___Li_Wei';

async function savePdf(fileName, { label = 'Save PDF', saved = 'Saved to patient folder', owner = patientId } = {}) {
  await (await button(label)).click();
  await textShown(saved);
  const file = path.join(folder(owner), fileName);
  await eventually(`${fileName} in the patient's folder`, async () => existsSync(file));
  return file;
}

test('a superbill is saved into the patient folder and reads as written', { skip: !built && 'lingvale-service is not built' }, async () => {
  await app.open(`/reports?visitId=${visitId}&type=superbill`);
  await textShown('Crest PPO Gold: Required CPT modifiers — GP.');
  await app.screenshot('documents-superbill');
  const file = await savePdf(`Superbill_${fileNamePart}_${VISIT_DATE}.pdf`);
  assertNameAndMargins(file, PATIENT_NAME);
  const text = pdfText(file);
  assert.match(text, /Total: \$230\.00/);
  assert.match(text, /Time: 09:00 – 09:45/);
});

test('a SOAP note keeps its saved draft across a reload and prints the edited text', { skip: !built && 'lingvale-service is not built' }, async () => {
  await app.open(`/reports?visitId=${visitId}&type=soap`);
  const subjective = await labelled('Subjective (S)');
  await eventually('the prefilled subjective text', async () => (await subjective.getAttribute('value')).startsWith('腰痛 three weeks'));
  await subjective.sendKeys(Key.END, Key.ENTER, 'Worse when sitting 久坐加重');
  await (await button('Save Draft')).click();
  await textShown('Settings saved');

  await app.open(`/reports?visitId=${visitId}&type=soap`);
  const reloaded = await labelled('Subjective (S)');
  await eventually('the saved draft after the reload', async () => (await reloaded.getAttribute('value')).endsWith('Worse when sitting 久坐加重'));
  const stored = await app.invoke('get_visit', { id: visitId });
  assert.equal(JSON.parse(stored.value.report_draft).soapS, '腰痛 three weeks\nPain: 7/10\nWorse when sitting 久坐加重');
  await app.screenshot('documents-soap');
  const soap = await savePdf(`SOAP_${fileNamePart}_${VISIT_DATE}.pdf`);
  assertNameAndMargins(soap, PATIENT_NAME);
  const text = pdfText(soap);
  assert.match(text, /SUBJECTIVE \(S\) 腰痛 three weeks Pain: 7\/10 Worse when sitting 久坐加重/);
  assert.match(text, /Spleen Qi Deficiency — zangfu, 80%/);
  assert.doesNotMatch(text, /脾气虚/);
});

test('a prior-authorisation letter is written by the service and saved as a PDF', { skip: !built && 'lingvale-service is not built' }, async () => {
  await app.open(`/letters?visitId=${visitId}&patientId=${patientId}&type=prior_auth`);
  await textShown('To: Pacific Crest Health');
  await (await button('AI Generate')).click();
  await textShown('Letter generated successfully');
  const subject = await labelled('Subject Line');
  const subjectText = await subject.getAttribute('value');
  assert.ok(subjectText.length > 0);
  await app.screenshot('documents-letter');
  const today = await app.driver.executeScript(
    'const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, "0"), String(d.getDate()).padStart(2, "0")].join("-")');
  const longDate = await app.driver.executeScript(
    'return new Intl.DateTimeFormat("en-US", { month: "long", day: "numeric", year: "numeric" }).format(new Date())');
  const letter = await savePdf(`Prior_Auth_${fileNamePart}_${today}.pdf`);
  assertNameAndMargins(letter, PATIENT_NAME);
  const text = pdfText(letter);
  assert.ok(text.includes(`Date: ${longDate}`), text.slice(0, 300));
  assert.match(text, /To: Pacific Crest Health/);
  assert.match(text, /Patient: 李伟 \/ Li Wei/);
  assert.match(text, /Respectfully,/);
  const stored = await app.invoke('get_visit', { id: visitId });
  const draft = JSON.parse(stored.value.report_draft);
  assert.equal(draft.letter_draft_prior_auth.letterType, 'prior_auth');
  assert.ok(draft.soapS.endsWith('久坐加重'), 'the SOAP draft is kept beside the letter');
});

test('the reports page follows the Chinese interface and prints the same English document', { skip: !built && 'lingvale-service is not built' }, async () => {
  await app.open(`/reports?visitId=${visitId}&type=clinical`);
  await (await button('中')).click();
  await textShown('报告预览 — 临床报告');
  await button('AI 润色');
  await app.screenshot('documents-clinical-zh');
  const report = await savePdf(`Clinical_Report_${fileNamePart}_${VISIT_DATE}.pdf`, { label: '保存 PDF', saved: '已保存至患者文件夹' });
  assertNameAndMargins(report, PATIENT_NAME);
  const text = pdfText(report);
  assert.match(text, /CLINICAL REPORT/);
  assert.match(text, /Herbal Formula: Si Jun Zi Tang \(四君子汤\)/);
  await (await button('EN')).click();
});

test('a Vietnamese name prints exactly as typed in each report, every line inside the margins', { skip: !built && 'lingvale-service is not built' }, async () => {
  for (const [type, prefix] of [['superbill', 'Superbill'], ['soap', 'SOAP'], ['clinical', 'Clinical_Report']]) {
    await app.open(`/reports?visitId=${vietnameseVisitId}&type=${type}`);
    await button('Save PDF');
    const file = await savePdf(`${prefix}_Nguyễn_Thị_Hương_${VISIT_DATE}.pdf`, { owner: vietnameseId });
    assertNameAndMargins(file, VIETNAMESE_NAME);
    assert.doesNotMatch(pdfText(file), /□/);
  }
});
