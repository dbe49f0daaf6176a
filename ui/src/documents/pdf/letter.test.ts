import { describe, expect, it } from "vitest";
import { clinic, patient } from "../test/fixtures";
import { readPdf, testFonts, type PdfReading } from "../test/poppler";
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
    const { doc, filename } = buildPriorAuthLetterPdf(
      { patient: patient({ name: "Mary  Ann Lee" }), clinic, sections, insurerName: "Aetna", today },
      font,
    );
    const pdf = readPdf(doc);
    expect(filename).toBe("Prior_Auth_Mary_Ann_Lee_2025-03-04.pdf");
    expect(pdf.pages).toBe(1);
    expect(pdf.text).toContain(
      "123 Main St, Los Angeles, CA 90001 | Tel: (555) 123-4567 | Fax: (555) 123-4568 NPI: 1234567893",
    );
    expect(pdf.text).toContain(
      "Date: March 4, 2025 To: Aetna RE: Prior Authorization Request for Acupuncture — 李伟 Patient: Mary Ann Lee DOB: 1980-07-15 Policy: W123456",
    );
    expect(pdf.text).toContain(
      "I am writing to request authorization. Second line of the introduction. Medically necessary: 腰痛 for 3 weeks. 3x/week for 4 weeks Thank you.",
    );
    expect(pdf.text).toContain("Respectfully, Lin Zhao, L.Ac. NPI: 1234567893 License: AC12345");
    expect(pdf.text).not.toContain("never printed");
  });

  it("prints the appeal's claim reference without a denial date line", () => {
    const { doc, filename } = buildAppealLetterPdf(
      {
        patient: patient(),
        clinic: null,
        sections: { denial_rebuttal: "The denial is wrong." },
        insurerName: "",
        denialDate: "",
        claimReference: "CLM-2025-12345",
        today,
      },
      font,
    );
    const pdf = readPdf(doc);
    expect(filename).toBe("Appeal_Letter_李伟_2025-03-04.pdf");
    expect(pdf.text).toContain(
      "Patient: 李伟 DOB: 1980-07-15 Policy: W123456 Claim Ref: CLM-2025-12345 The denial is wrong.",
    );
    expect(pdf.text).not.toContain("Denial Date:");
    expect(pdf.text).not.toContain("To:");
    expect(pdf.text).toMatch(/^Clinic Date:/);
  });

  it("continues a long section on the next page", () => {
    const long = Array.from({ length: 90 }, (_, i) => `Evidence line ${i + 1}`).join("\n");
    const pdf = readPdf(
      buildAppealLetterPdf(
        {
          patient: patient(),
          clinic,
          sections: { clinical_evidence: long },
          insurerName: "",
          denialDate: "2025-02-01",
          claimReference: "",
          today,
        },
        font,
      ).doc,
    );
    expect(pdf.pages).toBe(2);
    expect(pdf.pageText(2)).toContain("Evidence line 90");
    expect(pdf.words.filter((w) => w.yMax > 841.89)).toEqual([]);
  });

  // The text lies between 15 and 195 mm; in points, as poppler reads the boxes.
  const LEFT_EDGE = (15 * 72) / 25.4;
  const RIGHT_EDGE = (195 * 72) / 25.4;

  /** The body's lines (those starting at the left margin below the header), each its words left to right. */
  function bodyLines(pdf: PdfReading, marker: string) {
    const start = pdf.words.findIndex((w) => w.text === marker);
    // Faces differ in their boxes' heights; the lines are 4 mm (11.3 pt) apart.
    const lines: PdfReading["words"][] = [];
    for (const w of pdf.words.slice(start)) {
      const line = lines.find((ws) => ws[0]?.page === w.page && Math.abs((ws[0]?.yMax ?? 0) - w.yMax) < 4);
      if (line) line.push(w);
      else lines.push([w]);
    }
    return lines.map((ws) => ws.sort((a, b) => a.xMin - b.xMin));
  }

  it.each([
    [
      "English, in Helvetica",
      "Acupuncture relieves chronic lower back pain and improves function when given twice weekly;",
      9,
    ],
    [
      "Vietnamese, in Liberation Sans",
      "Bệnh nhân Nguyễn Thị Hương đau lưng dưới mạn tính, được châm cứu hai lần mỗi tuần, cải thiện rõ rệt;",
      9,
    ],
    [
      "Greek and Cyrillic",
      "Η ασθενής Ελένη έχει χρόνιο πόνο στη μέση; пациентка Наталья получает иглоукалывание дважды в неделю;",
      9,
    ],
    [
      "Chinese, broken between ideographs",
      "患者腰痛三周，伴有乏力，舌淡苔白，脉沉细，治以补肾壮腰，针灸每周两次，共四周，疗效显著。",
      4,
    ],
  ])("wraps %s inside the margins, each line as full as the next word allows", (_, sentence, times) => {
    const body = `START ${Array.from({ length: times }, () => sentence).join(" ")}`;
    const pdf = readPdf(
      buildAppealLetterPdf(
        {
          patient: patient(),
          clinic,
          sections: { clinical_evidence: body },
          insurerName: "",
          denialDate: "",
          claimReference: "",
          today,
        },
        font,
      ).doc,
    );
    const lines = bodyLines(pdf, "START").filter((ws) => (ws[0]?.xMin ?? 0) < LEFT_EDGE + 1);
    const end = sentence.slice(-3);
    const last = lines.map((ws) => ws.some((w) => w.text.endsWith(end))).lastIndexOf(true);
    const paragraph = lines.slice(0, last + 1);
    expect(paragraph.length).toBeGreaterThan(2);
    paragraph.forEach((words, i) => {
      const right = Math.max(...words.map((w) => w.xMax));
      expect(right).toBeLessThanOrEqual(RIGHT_EDGE + 0.05);
      const next = paragraph[i + 1]?.[0];
      if (!next) return;
      // The next line's first word after a space (9 pt Helvetica's is 2.502 pt), or its first ideograph,
      // would have crossed the margin.
      const ideographs = /[\u4e00-\u9fff]/.test(next.text);
      const first = ideographs ? (next.xMax - next.xMin) / next.text.length : 2.502 + next.xMax - next.xMin;
      expect(right + first).toBeGreaterThan(RIGHT_EDGE);
    });
  });

  it("wraps Arabic inside the margins", () => {
    const body = Array.from(
      { length: 8 },
      () => "يعاني المريض من ألم مزمن في أسفل الظهر ويتلقى الوخز بالإبر مرتين أسبوعيا",
    ).join(" ");
    const pdf = readPdf(
      buildAppealLetterPdf(
        {
          patient: patient(),
          clinic,
          sections: { clinical_evidence: `START ${body}` },
          insurerName: "",
          denialDate: "",
          claimReference: "",
          today,
        },
        font,
      ).doc,
    );
    expect(pdf.text).toContain("يعاني المريض من ألم مزمن");
    for (const w of pdf.words) {
      expect(w.xMax).toBeLessThanOrEqual(RIGHT_EDGE + 0.05);
      expect(w.xMin).toBeGreaterThanOrEqual(LEFT_EDGE - 0.05);
    }
  });
});
