import { describe, expect, it } from "vitest";
import { clinic, cpt, diagnosis, icd10, patient, soap, visit } from "../test/fixtures";
import { readPdf, testFonts, type PdfReading } from "../test/poppler";
import type { Icd10Code, CptCode } from "../types";
import {
  buildClinicalReportPdf,
  buildSoapNotePdf,
  buildSuperbillPdf,
  documentFileName,
  painBar,
  warmUpPdf,
} from ".";

const A4 = /^595\.28 x 841\.89 pts \(A4\)/;
const font = await testFonts();

/** Every word lies on its page: nothing drawn past the foot or the right edge. */
function expectOnPage(pdf: PdfReading) {
  const off = pdf.words.filter((w) => w.yMax > 841.89 || w.xMax > 595.28);
  expect(off).toEqual([]);
}

const base = {
  visit: visit(),
  patient: patient(),
  clinic,
  icd10Codes: icd10,
  cptCodes: cpt,
  treatmentStart: "09:00",
  treatmentEnd: "09:45",
};

describe("the run a documents page makes before its first document", () => {
  it.each([
    ["the embedded fonts", font],
    ["Helvetica alone", null],
  ])("writes a whole PDF in %s", (_, fonts) => {
    expect(warmUpPdf(fonts)).toBeGreaterThan(1000);
  });
});

describe("superbill", { timeout: 30_000 }, () => {
  it("prints the codes, the money and a Chinese name as written, on one A4 page with the font embedded as a subset", () => {
    const { doc, filename } = buildSuperbillPdf(base, font);
    const pdf = readPdf(doc);
    expect(filename).toBe("Superbill_李伟_2025-01-09.pdf");
    expect(pdf.pages).toBe(1);
    expect(pdf.pageSize).toMatch(A4);
    expect(pdf.fonts).toMatch(/LGVZHS\+WenQuanYiZenHei\s+CID TrueType\s+Identity-H\s+yes yes yes/);
    expect(pdf.text).toContain("Green Valley Acupuncture 青谷针灸");
    expect(pdf.text).toContain("Patient: 李伟");
    expect(pdf.text).toContain("Tel: (555) 123-4567 | Fax: (555) 123-4568");
    expect(pdf.text).toContain("Time: 09:00 – 09:45");
    expect(pdf.text).toContain("1. M54.5 — Low back pain");
    expect(pdf.text).toMatch(/97810 Acupuncture, initial 15 min 1 \$80\.00 \$80\.00/);
    expect(pdf.text).toMatch(/97811 Acupuncture, each addl 15 min 3 \$50\.00 \$150\.00/);
    expect(pdf.text).toContain("Total: $230.00");
    expect(pdf.text).toContain("Lin Zhao, L.Ac. NPI: 1234567893 License: AC12345 Date: 2025-01-09");
    expect(pdf.bytes).toBeLessThan(1_000_000);
  });

  it("without a clinic profile reads Clinic and Provider, and a Latin-only superbill embeds no font", () => {
    const { doc } = buildSuperbillPdf(
      {
        ...base,
        clinic: null,
        patient: patient({ name: "Mary Lee" }),
        icd10Codes: [],
        cptCodes: [],
        treatmentEnd: "",
      },
      font,
    );
    const pdf = readPdf(doc);
    expect(pdf.text.startsWith("Clinic SUPERBILL Patient: Mary Lee")).toBe(true);
    expect(pdf.text).not.toContain("Time:");
    expect(pdf.text).toMatch(/Provider Date: 2025-01-09$/);
    expect(pdf.fonts).not.toContain("LGVZHS");
  });

  it("moves its signature to a new page instead of past the foot when the codes fill the page", () => {
    const many: CptCode[] = Array.from({ length: 22 }, (_, i) => ({
      code: `978${10 + i}`,
      description: `Procedure ${i}`,
      units: 1,
      fee: 10,
    }));
    const codes: Icd10Code[] = Array.from({ length: 12 }, (_, i) => ({
      code: `M${i}.0`,
      description: `Code ${i}`,
    }));
    const pdf = readPdf(buildSuperbillPdf({ ...base, icd10Codes: codes, cptCodes: many }, font).doc);
    expect(pdf.pages).toBe(2);
    expect(pdf.pageText(2)).toContain("Lin Zhao, L.Ac.");
    expect(pdf.pageText(1)).toContain("Total: $220.00");
    expectOnPage(pdf);
  });
});

describe("characters outside the common sets", { timeout: 30_000 }, () => {
  it("prints rare name characters, and a mark for a character the font lacks instead of dropping it", () => {
    const pdf = readPdf(
      buildSuperbillPdf(
        {
          ...base,
          patient: patient({ name: "王堃喆 😀" }),
          icd10Codes: [{ code: "R51", description: "头痛 𠀀" }],
        },
        font,
      ).doc,
    );
    expect(pdf.text).toContain("Patient: 王堃喆 □");
    expect(pdf.text).toContain("1. R51 — 头痛 □");
  });
});

describe("names in every script a clinic's patients write", () => {
  it.each([
    ["Chinese", "王晓梅", "LGVZHS+WenQuanYiZenHei"],
    ["Vietnamese", "Nguyễn Thị Hương", "LGVLSR+LiberationSans"],
    ["Greek", "Ελένη Παπαδοπούλου", "LGVLSR+LiberationSans"],
    ["Cyrillic", "Наталья Иванова", "LGVLSR+LiberationSans"],
    ["Hebrew", "שרה כהן", "LGVLSR+LiberationSans"],
    ["Arabic, with a lam-alef", "محمد عبد الله سلامة", "LGVNAR+NotoSansArabic"],
  ])("a %s name reads back as typed, in a face that has it", (_, name, face) => {
    const pdf = readPdf(buildSoapNotePdf({ ...base, ...soap, patient: patient({ name }) }, font).doc);
    expect(pdf.text).toContain(`Patient: ${name} Date: 2025-01-09`);
    expect(pdf.fonts).toContain(face);
    expect(pdf.text).not.toContain("□");
  });

  it("sets the clinic's Latin name in Helvetica, not in the CJK font's Latin, on a page with Chinese", () => {
    const pdf = readPdf(
      buildSuperbillPdf(
        { ...base, clinic: { ...clinic, clinic_name: "Jade Harbor Acupuncture 玉港针灸" } },
        font,
      ).doc,
    );
    const [jade, ...rest] = pdf.words.slice(0, 4);
    expect([jade?.text, ...rest.map((w) => w.text)]).toEqual(["Jade", "Harbor", "Acupuncture", "玉港针灸"]);
    // Helvetica-Bold at 16 pt: J, a, d, e are 556 + 556 + 611 + 556 thousandths of an em.
    expect((jade?.xMax ?? 0) - (jade?.xMin ?? 0)).toBeCloseTo(2.279 * 16, 1);
    expect(pdf.fonts).not.toContain("LiberationSans");
  });
});

describe("SOAP note", { timeout: 30_000 }, () => {
  it("prints the pain assessment and the four sections, an empty one as a dash", () => {
    const { doc, filename } = buildSoapNotePdf(
      { ...base, ...soap, soapO: "", painPre: 7, painPost: 3 },
      font,
    );
    const pdf = readPdf(doc);
    expect(filename).toBe("SOAP_李伟_2025-01-09.pdf");
    expect(pdf.pages).toBe(1);
    expect(pdf.text).toContain(
      "SOAP NOTE Patient: 李伟 Date: 2025-01-09 DOB: 1980-07-15 Gender: male Time: 09:00 – 09:45 Policy: W123456",
    );
    expect(pdf.text).toContain("Pain Assessment: Pre-treatment: 7/10 Post-treatment: 3/10");
    expect(pdf.text).toContain(
      "SUBJECTIVE (S) Low back pain for 3 weeks Symptoms: 腰痛, fatigue OBJECTIVE (O) — ASSESSMENT (A)",
    );
    expect(pdf.text).toContain(
      "Diagnosis Codes (ICD-10): 1. M54.5 — Low back pain 2. G44.2 — Tension-type headache",
    );
  });

  it("with many codes puts the signature on page 2", () => {
    const codes: Icd10Code[] = Array.from({ length: 30 }, (_, i) => ({
      code: `M${i}.1`,
      description: `Diagnosis ${i}`,
    }));
    const pdf = readPdf(buildSoapNotePdf({ ...base, ...soap, icd10Codes: codes }, font).doc);
    expect(pdf.pages).toBe(2);
    expect(pdf.pageText(1)).not.toContain("Lin Zhao, L.Ac.");
    expect(pdf.pageText(2)).toContain("Lin Zhao, L.Ac. NPI: 1234567893 License: AC12345 Date: 2025-01-09");
    expectOnPage(pdf);
  });

  it("continues a section longer than the page on the next pages, every line kept", () => {
    const long = Array.from({ length: 150 }, (_, i) => `Line ${i + 1} 第${i + 1}行`).join("\n");
    const pdf = readPdf(buildSoapNotePdf({ ...base, ...soap, soapS: long }, font).doc);
    expect(pdf.pages).toBeGreaterThanOrEqual(3);
    for (const n of [1, 60, 61, 149, 150]) expect(pdf.text).toContain(`Line ${n} 第${n}行`);
    expect(pdf.text.indexOf("Line 150")).toBeLessThan(pdf.text.indexOf("OBJECTIVE (O)"));
    expectOnPage(pdf);
  });
});

describe("clinical report", { timeout: 30_000 }, () => {
  const history = [
    visit({ id: "v3", date: "2025-01-09", pain_scale_pre: 2 }),
    visit({ id: "v2", date: "2025-01-05", pain_scale_pre: null }),
    visit({ id: "v1", date: "2025-01-02", pain_scale_pre: 7 }),
  ];
  const input = { ...base, ...soap, diag: diagnosis, visitHistory: history, painPre: 2 };

  it("prints points, the formula with its Chinese names and the pain trend oldest first", () => {
    const { doc, filename } = buildClinicalReportPdf(input, font);
    const pdf = readPdf(doc);
    expect(filename).toBe("Clinical_Report_李伟_2025-01-09.pdf");
    expect(pdf.text).toContain("CLINICAL REPORT");
    expect(pdf.text).toMatch(
      /Point Code Meridian Indication Technique Zusanli ST36 Stomach Tonifies qi Tonify/,
    );
    expect(pdf.text).toContain("Herbal Formula: Si Jun Zi Tang (四君子汤)");
    expect(pdf.text).toContain("Ren Shen (人参) 9g Bai Zhu (白术) 9g 茯苓 9g Zhi Gan Cao (炙甘草) 6g");
    expect(pdf.text).toContain("Pain Trend: 2025-01-02 ███████░░░ 7/10 2025-01-09 ██░░░░░░░░ 2/10");
    expect(pdf.fonts).toMatch(/LGVZHS\+WenQuanYiZenHei.*yes yes yes/);
  });

  it.each([
    ["one visit", [visit({ pain_scale_pre: 4 })]],
    ["two visits, one with pain", [visit({ pain_scale_pre: 4 }), visit({ id: "v0", pain_scale_pre: null })]],
  ])("has no trend with %s", (_, visitHistory) => {
    const pdf = readPdf(buildClinicalReportPdf({ ...input, visitHistory }, font).doc);
    expect(pdf.text).not.toContain("Pain Trend:");
  });

  it("keeps a 50-visit trend on its pages", () => {
    const visitHistory = Array.from({ length: 50 }, (_, i) =>
      visit({
        id: `v${i}`,
        date: `2024-${String(12 - Math.floor(i / 5)).padStart(2, "0")}-${String(28 - (i % 5)).padStart(2, "0")}`,
        pain_scale_pre: i % 11,
      }),
    );
    const pdf = readPdf(buildClinicalReportPdf({ ...input, visitHistory }, font).doc);
    expect(pdf.pages).toBeGreaterThan(1);
    expect(pdf.text.match(/\/10/g)?.length).toBeGreaterThanOrEqual(50);
    expectOnPage(pdf);
  });

  it("fails on a formula without its composition list", () => {
    const diag = { herbal_treatment: [{ formula_name_cn: "四君子汤" }] };
    expect(() => buildClinicalReportPdf({ ...input, diag }, font)).toThrow(/composition/);
  });
});

describe("pain bar", () => {
  it.each([
    [0, "░░░░░░░░░░"],
    [10, "██████████"],
    [3, "███░░░░░░░"],
  ])("%i", (pain, bar) => expect(painBar(pain)).toBe(bar));
  it("refuses a value outside 0..10", () => expect(() => painBar(11)).toThrow());
});

describe("document file names", () => {
  it.each([
    ["Superbill", "Mary  Ann Lee", "2025-03-04", "", "Superbill_Mary_Ann_Lee_2025-03-04.pdf"],
    ["SOAP", "  Li Wei ", "2025-01-09", "", "SOAP__Li_Wei__2025-01-09.pdf"],
    ["Clinical_Report", "Li\u3000Wei\u00a0\tX", "2025-01-09", "", "Clinical_Report_Li_Wei_X_2025-01-09.pdf"],
    ["Superbill", "O'Neil / Chen", "2025-01-09", "", "Superbill_O'Neil___Chen_2025-01-09.pdf"],
    ["SOAP", 'a\\b:c*d?e"f<g>h|i\u0007j', "2025-01-09", "", "SOAP_a_b_c_d_e_f_g_h_i_j_2025-01-09.pdf"],
    ["SOAP", "李伟", "2025-01-09", "1a2b3c4d", "SOAP_李伟_2025-01-09_1a2b3c4d.pdf"],
  ])("%s %j", (prefix, name, date, tag, expected) =>
    expect(documentFileName(prefix, name, date, tag)).toBe(expected),
  );
});
