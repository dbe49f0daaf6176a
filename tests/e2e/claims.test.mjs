// The claim road in the real window: the clinic's settings typed into the settings page, a patient with
// an insurer and a visit with codes, the claim generated on the claim page, found on the claim files page
// and on disk in the patient's folder (and read by an independent X12 parser), then deleted.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import { eventually, launchApp, newSandbox, serviceBinary, startService } from './lib/app.mjs';
import { signInFromPage } from './lib/signin.mjs';
import { pressKey, topWindows, windowProperty } from './lib/x11.mjs';

// node-x12 is a development dependency of the UI; the same strict parser reads the file from disk.
const requireFromUi = createRequire(new URL('../../ui/package.json', import.meta.url));

const built = existsSync(serviceBinary);
const WINDOW_TITLE = 'Lingvale / 青岚';
let sandbox;
let service;
let app;

const SETTINGS = {
  clinic_name: 'Green Valley Acupuncture',
  clinic_address_street: '123 Main St',
  clinic_address_city: 'Los Angeles',
  clinic_address_state: 'CA',
  clinic_address_zip: '90001',
  clinic_phone: '(555) 123-4567',
  provider_first_name: 'Lin',
  provider_last_name: 'Zhao',
  npi_number: '1234567893',
  tax_id: '12-3456789',
  oa_submitter_id: 'OA123456',
};

before(async () => {
  if (!built) return;
  sandbox = await newSandbox('claims');
  service = await startService(sandbox);
  app = await launchApp(sandbox);
  // An account of the stand-in service; the page keeps its token like after signing in.
  await signInFromPage(app, service, { email: 'lin@example.com', password: 'correct horse battery', name: 'Lin Zhao' });
});

after(async () => {
  await app?.quit();
  await service?.stop();
  await sandbox?.dispose();
});

const driver = () => app.driver;
const fieldNamed = (name) => app.find(`input[name="${name}"]`);
const buttonText = (text) =>
  app.until(until.elementLocated(By.xpath(`//button[normalize-space(.)="${text}"]`)), `the button ${text}`);
const textShown = (text) =>
  app.until(until.elementLocated(By.xpath(`//*[contains(normalize-space(.), "${text}")]`)), `the text ${text}`);

// The whole text of an element, also where the page cuts it off with an ellipsis.
const fullText = (element) => app.driver.executeScript('return arguments[0].textContent', element);

async function screenshotAt(element, name) {
  await app.driver.executeScript('arguments[0].scrollIntoView({ block: "end" })', element);
  await app.screenshot(name);
}

async function typeInto(name, value) {
  const input = await fieldNamed(name);
  await input.clear();
  await input.sendKeys(value);
}

test('a claim is generated from the settings, the patient and the visit, stored, listed and deleted',
  { skip: !built && 'lingvale-service is not built' }, async () => {
    // 1. Settings, typed as a new user would.
    await app.open('/settings');
    for (const [name, value] of Object.entries(SETTINGS)) await typeInto(name, value);
    // A third default code, its fee typed with decimals into the number field.
    await (await buttonText('+ Add Code')).click();
    const rows = await app.driver.findElements(By.css('[data-testid="cpt-row"]'));
    assert.equal(rows.length, 3);
    const [code, , units, fee] = await rows[2].findElements(By.css('input'));
    await code.sendKeys('97813');
    for (const [input, typed] of [[units, '2'], [fee, '12.50']]) {
      await input.sendKeys(Key.chord(Key.CONTROL, 'a'));
      await input.sendKeys(typed);
    }
    await app.screenshot('claims-settings');
    const saveButton = await buttonText('Save');
    await screenshotAt(saveButton, 'claims-settings-codes');
    await saveButton.click();
    await textShown('Settings saved');
    // Saved as typed; beside the ZIP, what a claim needs instead.
    await textShown('Clinic ZIP Code must be the 9-digit ZIP+4 (e.g. 90001-1234)');
    await app.screenshot('claims-settings-saved');
    const stored = await app.invoke('get_clinic_profile', {});
    assert.ok(stored.ok, stored.error);
    assert.equal(stored.value.clinic_address, '123 Main St, Los Angeles, CA, 90001');
    assert.equal(stored.value.oa_submitter_id, 'OA123456');
    assert.deepEqual(JSON.parse(stored.value.default_cpt_codes)[2], { code: '97813', description: '', units: 2, fee: 12.5 });

    // 2. A patient insured by the stand-in service's Pacific Crest PPO, and a visit with codes.
    const patient = await app.invoke('create_patient', {
      data: {
        name: "Mary Ann O'Neil",
        first_name: 'Mary Ann',
        last_name: "O'Neil",
        dob: '1980-07-15',
        gender: 'female',
        insurance_id: 'pacific-crest',
        insurance_plan_id: 'pacific-crest-ppo-gold',
        insurance_policy: 'W123456789',
        insurance_group: 'GRP001',
        address: JSON.stringify({ street: '9 Elm Ave', city: 'Pasadena', state: 'CA', zip: '91101' }),
      },
    });
    assert.ok(patient.ok, patient.error);
    const patientId = patient.value.id;
    const visit = await app.invoke('create_visit', { data: { patient_id: patientId, date: '2024-03-05', chief_complaint: 'Low back pain' } });
    assert.ok(visit.ok, visit.error);
    const billed = await app.invoke('update_visit_billing', {
      visitId: visit.value.id,
      data: {
        icd10_codes: JSON.stringify([{ code: 'M54.5', description: 'Low back pain' }]),
        cpt_codes: JSON.stringify([
          { code: '97810', description: 'Acupuncture, initial 15 min', units: 1, fee: 80 },
          { code: '97811', description: 'Acupuncture, each addl 15 min', units: 3, fee: 50 },
        ]),
      },
    });
    assert.ok(billed.ok && billed.value === true, billed.error);

    // 3. The claim page: prefilled, the payer looked up from the service, then generated.
    await app.open(`/claim?visitId=${visit.value.id}&patientId=${patientId}`);
    const payerId = await fieldNamed('payerId');
    await eventually('the payer id from the service', async () => (await payerId.getAttribute('value')) === '77031');
    assert.equal(await (await fieldNamed('payerName')).getAttribute('value'), 'Pacific Crest Health');
    assert.equal(await (await fieldNamed('clinic_name')).getAttribute('value'), SETTINGS.clinic_name);
    await textShown('Total Charge: $230.00');
    await app.screenshot('claims-claim-page');
    const generate = await buttonText('Generate Claim File');
    await screenshotAt(generate, 'claims-claim-services');
    await generate.click();

    // The clinic's 5-digit ZIP is refused: the issue is shown at the top, brought into view from the
    // button at the bottom, and nothing is written.
    const fileName = '837P_Mary_Ann_O_Neil_20240305.x12';
    const onDisk = path.join(sandbox.dataDir, 'claims', patientId, fileName);
    const issues = await app.find('[role="alert"]');
    assert.match(await issues.getText(), /Clinic ZIP Code: Clinic ZIP Code must be the 9-digit ZIP\+4/);
    await eventually('the issues inside the window', async () => driver().executeScript(
      'const r = arguments[0].getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight;', issues));
    await app.screenshot('claims-claim-issues');
    assert.ok(!existsSync(onDisk), 'a refused claim was written');
    await (await fieldNamed('clinic_address_zip')).sendKeys('-1234');
    await generate.click();

    // 4. The claim files page lists the new file with the notice.
    await textShown('File created');
    const card = await app.find('[data-testid="claim-file"]');
    await app.screenshot('claims-files-page');
    assert.match(await fullText(card), new RegExp(fileName.replace(/\./g, '\\.')));
    assert.equal(await (await app.find('[data-testid="file-count"]')).getText(), '1 file');

    // 5. On disk, in the patient's folder, a file the strict parser accepts.
    assert.ok(existsSync(onDisk), `${onDisk} is missing`);
    const text = readFileSync(onDisk, 'utf8');
    assert.equal(text.split('\n')[0].length, 106);
    assert.match(text, /^NM1\*PR\*2\*Pacific Crest Health\*{5}PI\*77031~$/m);
    assert.match(text, /^NM1\*IL\*1\*O'Neil\*Mary Ann\*{4}MI\*W123456789~$/m);
    assert.match(text, /^CLM\*LGV\d+\*230\.00\*\*\*11:B:1\*Y\*A\*Y\*Y~$/m);
    const { X12Parser } = requireFromUi('node-x12');
    const interchange = new X12Parser(true).parse(text);
    assert.equal(interchange.functionalGroups[0].transactions[0].trailer.valueOf(1), '27');
    assert.match(text, /^N4\*Los Angeles\*CA\*900011234~$/m);
    assert.equal(await fullText(await app.find('[data-testid="folder"]')), path.dirname(onDisk));

    // Generating again asks before the file is replaced: Esc keeps it, Enter replaces it.
    const replaceMessage = `A file named ${fileName} is already in this patient's folder. Replace it?`;
    const generateAgain = async () => {
      await app.open(`/claim?visitId=${visit.value.id}&patientId=${patientId}`);
      await eventually('the payer id', async () => (await (await fieldNamed('payerId')).getAttribute('value')) === '77031');
      await (await fieldNamed('clinic_address_zip')).sendKeys('-1234');
      await (await buttonText('Generate Claim File')).click();
      return confirmDialog(replaceMessage);
    };
    const first = readFileSync(onDisk, 'utf8');
    await pressKey((await generateAgain()).id, 'Escape');
    await eventually('the dialog to close', async () => !(await driver().switchTo().alert().then(() => true, () => false)));
    assert.equal(await (await buttonText('Generate Claim File')).isEnabled(), true);
    assert.equal(readFileSync(onDisk, 'utf8'), first, 'declining replaced the file');
    await pressKey((await generateAgain()).id, 'Return');
    await textShown('File created');
    assert.notEqual(readFileSync(onDisk, 'utf8'), first);
    assert.equal(await (await app.find('[data-testid="file-count"]')).getText(), '1 file');

    // 6. Deleted after the confirmation, asked in a dialog of the application's own: the window's
    // title, sized to its text, modal to the window. Esc keeps the file; Enter deletes it.
    await (await buttonText('Delete')).click();
    let dialog = await confirmDialog('Delete this file?');
    await pressKey(dialog.id, 'Escape');
    await eventually('the dialog to close', async () => !(await driver().switchTo().alert().then(() => true, () => false)));
    assert.ok(existsSync(onDisk), 'Esc deleted the file');
    await app.find('[data-testid="claim-file"]');

    await (await buttonText('Delete')).click();
    dialog = await confirmDialog('Delete this file?');
    await pressKey(dialog.id, 'Return');
    await textShown('No claim files generated yet');
    await eventually('the file to leave the disk', async () => !existsSync(onDisk));
  });

// Waits for the page's confirm box and answers the X window that shows it, after checking that it
// is the application's: titled like the main window, transient for it and modal, no wider than its text needs.
async function confirmDialog(message) {
  await app.until(until.alertIsPresent(), 'the confirm box');
  assert.equal(await (await driver().switchTo().alert()).getText(), message);
  let found;
  await eventually('the dialog window', async () => {
    const windows = await topWindows();
    const main = windows.find((w) => w.width === 1280 && w.height === 800);
    const dialog = windows.find((w) => w !== main && w.name === WINDOW_TITLE);
    if (!main || !dialog) return false;
    found = { main, dialog };
    return true;
  });
  const { main, dialog } = found;
  assert.equal(parseInt((await windowProperty(dialog.id, 'WM_TRANSIENT_FOR')).split('#')[1], 16), parseInt(main.id, 16));
  assert.match(await windowProperty(dialog.id, '_NET_WM_STATE'), /_NET_WM_STATE_MODAL/);
  assert.ok(dialog.width < 600 && dialog.height < 300, `a dialog of ${dialog.width} × ${dialog.height}`);
  return dialog;
}
