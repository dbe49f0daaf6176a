import { describe, expect, it } from "vitest";
import { clinic, patient } from "../test/fixtures";
import { readPdf, testFonts } from "../test/poppler";
import { buildAppealLetterPdf, buildPriorAuthLetterPdf } from ".";

const font = await testFonts();
const today = new Date(2025, 2, 4, 23, 30);
const sections = {
  re_line: "RE: Prior Authorization Request for Acupuncture — 李伟",
  introduction: "I am writing to request authorization.\nSecond line of the introduction.",
  clinical_presentation: "",
  medical_necessity: "Medically necessary: 腰痛 for 3 weeks.",
  treatment_plan: "3x/week for 4 weeks",
  conclusion: "Thank you.",
  extra_key: "never printed",
};

describe("letter PDFs", { timeout: 30_000 }, () => {
  it("dates the prior authorisation in US English and prints the sections without headings", () => {
    const { doc, filename } = buildPriorAuthLetterPdf({ patient: patient({ name: "Mary  Ann Lee" }), clinic, sections, insurerName: "Aetna", today }, font);
    const pdf = readPdf(doc);
    expect(filename).toBe("Prior_Auth_Mary_Ann_Lee_2025-03-04.pdf");
    expect(pdf.pages).toBe(1);
    expect(pdf.text).toContain("123 Main St, Los Angeles, CA 90001 | Tel: (555) 123-4567 | Fax: (555) 123-4568 NPI: 1234567893");
    expect(pdf.text).toContain("Date: March 4, 2025 To: Aetna RE: Prior Authorization Request for Acupuncture — 李伟 Patient: Mary Ann Lee DOB: 1980-07-15 Policy: W123456");
    expect(pdf.text).toContain("I am writing to request authorization. Second line of the introduction. Medically necessary: 腰痛 for 3 weeks. 3x/week for 4 weeks Thank you.");
    expect(pdf.text).toContain("Respectfully, Lin Zhao, L.Ac. NPI: 1234567893 License: AC12345");
    expect(pdf.text).not.toContain("never printed");
  });

  it("prints the appeal's claim reference without a denial date line", () => {
    const { doc, filename } = buildAppealLetterPdf(
      { patient: patient(), clinic: null, sections: { denial_rebuttal: "The denial is wrong." }, insurerName: "", denialDate: "", claimReference: "CLM-2025-12345", today },
      font,
    );
    const pdf = readPdf(doc);
    expect(filename).toBe("Appeal_Letter_李伟_2025-03-04.pdf");
    expect(pdf.text).toContain("Patient: 李伟 DOB: 1980-07-15 Policy: W123456 Claim Ref: CLM-2025-12345 The denial is wrong.");
    expect(pdf.text).not.toContain("Denial Date:");
    expect(pdf.text).not.toContain("To:");
    expect(pdf.text).toMatch(/^Clinic Date:/);
  });

  it("continues a long section on the next page", () => {
    const long = Array.from({ length: 90 }, (_, i) => `Evidence line ${i + 1}`).join("\n");
    const pdf = readPdf(buildAppealLetterPdf({ patient: patient(), clinic, sections: { clinical_evidence: long }, insurerName: "", denialDate: "2025-02-01", claimReference: "", today }, font).doc);
    expect(pdf.pages).toBe(2);
    expect(pdf.pageText(2)).toContain("Evidence line 90");
    expect(pdf.words.filter((w) => w.yMax > 841.89)).toEqual([]);
  });
});
