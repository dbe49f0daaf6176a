import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { build837P, makeControlNumber } from "./build837p";
import { cleanElement } from "./clean";
import { FROZEN_MS, frozenClock, oneVisitClaim } from "./test/fixtures";
import { parseStrict } from "./test/strictParse";
import type { ClaimInput } from "./types";
import { validateClaim } from "./validate";
import GOLDEN from "./golden/one-visit.x12?raw";

// The header's date and time are local: pin the zone so the golden file holds on every machine.
let savedZone: string | undefined;
beforeAll(() => {
  savedZone = process.env.TZ;
  process.env.TZ = "America/Los_Angeles";
});
afterAll(() => {
  if (savedZone === undefined) delete process.env.TZ;
  else process.env.TZ = savedZone;
});

function build(change: (claim: ClaimInput) => void = () => {}, clock = frozenClock) {
  const claim = oneVisitClaim();
  change(claim);
  const text = build837P(claim, clock);
  return { text, ...parseStrict(text) };
}

/** The first segment with this tag whose leading elements match `lead`. */
function segment(segments: string[][], tag: string, ...lead: string[]): string[] {
  const found = segments.find((s) => s[0] === tag && lead.every((value, i) => s[i + 1] === value));
  if (!found) throw new Error(`no ${[tag, ...lead].join("*")} segment`);
  return found;
}

describe("build837P", () => {
  it("writes the golden file for one visit, byte for byte", () => {
    const { text } = build();
    expect(text).toBe(GOLDEN);
    expect(Buffer.from(text, "utf8").equals(Buffer.from(GOLDEN, "utf8"))).toBe(true);
  });

  it("keeps the envelope shape: 106-character ISA, a line feed after each terminator but the last", () => {
    const { text, segments } = build();
    const lines = text.split("\n");
    expect(lines[0]).toHaveLength(106);
    expect(Buffer.byteLength(lines[0]!, "utf8")).toBe(106);
    expect(lines.every((line) => line.endsWith("~") && line.indexOf("~") === line.length - 1)).toBe(true);
    expect(text.endsWith("~")).toBe(true);
    expect(lines).toHaveLength(segments.length);
    expect(segments.map((s) => s[0]).slice(0, 4)).toEqual(["ISA", "GS", "ST", "BHT"]);
    expect(segments.map((s) => s[0]).slice(-3)).toEqual(["SE", "GE", "IEA"]);
  });

  it("writes the control number in every place it belongs", () => {
    const reading = 1_700_000_000_123;
    expect(makeControlNumber(reading)).toBe("000000123");
    const { text, segments } = build(undefined, () => reading);
    expect(text.split("\n")[0]!.split("*")[13]).toBe("000000123");
    expect(segment(segments, "GS")[6]).toBe("000000123");
    expect(segment(segments, "BHT")[3]).toBe("LGV000000123");
    expect(text).toContain("GE*1*000000123~");
    expect(text).toContain("IEA*1*000000123~");
    expect(segment(segments, "CLM")[1]).toBe("LGV123");
  });

  it("reads the clock again for the claim id", () => {
    const readings = [FROZEN_MS, FROZEN_MS + 7];
    const { segments } = build(undefined, () => readings.shift() ?? 0);
    expect(segment(segments, "GS")[6]).toBe(makeControlNumber(FROZEN_MS));
    expect(segment(segments, "CLM")[1]).toBe(`LGV${(FROZEN_MS + 7) % 100_000_000}`);
  });

  const counts: [string, (c: ClaimInput) => void, number][] = [
    ["one line", (c) => (c.cptCodes = c.cptCodes.slice(0, 1)), 24],
    ["two lines", () => {}, 27],
    ["two lines and a prior authorization", (c) => (c.priorAuthNumber = "AUTH123456"), 28],
    ["a prior authorization of blanks only", (c) => (c.priorAuthNumber = "   "), 27],
  ];
  it.each(counts)("counts the segments of %s in SE01", (_, change, expected) => {
    const { transaction } = build(change);
    expect(transaction.at(-1)).toEqual(["SE", String(expected), "0001"]);
  });

  it("writes the prior authorization after the claim", () => {
    const { transaction } = build((c) => (c.priorAuthNumber = " AUTH*123 "));
    const clm = transaction.findIndex((s) => s[0] === "CLM");
    expect(transaction[clm + 1]).toEqual(["REF", "G1", "AUTH123"]);
  });

  it("keeps at most twelve diagnoses, in order", () => {
    const codes = Array.from({ length: 15 }, (_, i) => ({ code: `A${String(i).padStart(2, "0")}.1` }));
    const { segments } = build((c) => (c.icd10Codes = codes));
    const hi = segment(segments, "HI");
    expect(hi).toHaveLength(13);
    expect(hi.slice(1, 3)).toEqual(["ABK:A001", "ABF:A011"]);
    expect(hi[12]).toBe("ABF:A111");
    expect(segments.filter((s) => s[0] === "SV1").every((s) => s[7] === "1")).toBe(true);
  });

  it.each([
    ["f41.1", "F411"],
    [" m54.50 ", "M5450"],
    ["Z00.00\n", "Z0000"],
  ])("writes the diagnosis %j as %s", (code, expected) => {
    const { segments } = build((c) => (c.icd10Codes = [{ code }]));
    expect(segment(segments, "HI")[1]).toBe(`ABK:${expected}`);
  });

  it("writes provider, tax id and phone as the clearinghouse reads them", () => {
    const { segments } = build((c) => (c.clinic.provider_first_name = "   "));
    expect(segment(segments, "NM1", "85")).toEqual([
      "NM1",
      "85",
      "1",
      "Zhao",
      "",
      "",
      "",
      "",
      "XX",
      "1234567893",
    ]);
    expect(segment(segments, "PER")).toEqual(["PER", "IC", "Zhao", "TE", "5551234567"]);
    expect(segment(segments, "NM1", "41")[9]).toBe("123456789");
    expect(segment(segments, "REF", "EI")[2]).toBe("123456789");
  });

  it("cuts a long submitter id to 15 in ISA06; GS02 cannot hold it, so validation refuses it", () => {
    const long = "ABCDEFGHIJKLMNOPQRST";
    const claim = oneVisitClaim();
    claim.clinic.oa_submitter_id = long;
    const text = build837P(claim, frozenClock);
    expect(text.split("\n")[0]!.split("*")[6]).toBe(long.slice(0, 15));
    expect(text.split("\n")[1]!.split("*")[2]).toBe(long);
    expect(() => parseStrict(text)).toThrow(/GS02/);
    expect(validateClaim(claim)).toEqual([
      {
        field: "Office Ally Submitter ID",
        message: "Office Ally Submitter ID must be at most 15 characters",
      },
    ]);
  });

  it("keeps the interchange header 106 bytes with a submitter id outside ASCII", () => {
    const { text } = build((c) => (c.clinic.oa_submitter_id = "诊所OA1"));
    const isa = text.split("\n")[0]!;
    expect(Buffer.byteLength(isa, "utf8")).toBe(106);
    expect(isa.split("*")[6]).toBe("OA1            ");
  });

  it.each([
    ["Male", "M"],
    ["m", "M"],
    ["FEMALE", "F"],
    ["f", "F"],
    ["other", "U"],
    ["", "U"],
  ])("writes the gender %j as %s", (gender, code) => {
    const { segments } = build((c) => (c.patient.gender = gender));
    expect(segment(segments, "DMG")[3]).toBe(code);
  });

  it("cleans payer and procedure texts", () => {
    const { segments } = build((c) => {
      c.payerName = "Blue*Cross";
      c.cptCodes[0]!.code = "97810 ";
    });
    expect(segment(segments, "NM1", "PR")[3]).toBe("BlueCross");
    expect(segment(segments, "SV1")[1]).toBe("HC:97810");
  });

  const money: [string, [number, number][], string[], string][] = [
    [
      "whole dollars",
      [
        [1, 80],
        [3, 50],
      ],
      ["80.00", "150.00"],
      "230.00",
    ],
    [
      "cents that binary fractions blur",
      [
        [3, 0.1],
        [1, 1.005],
        [7, 0.07],
      ],
      ["0.30", "1.01", "0.49"],
      "1.80",
    ],
    [
      "a fee of many decimals, rounded once per line",
      [
        [3, 33.335],
        [3, 33.335],
      ],
      ["100.01", "100.01"],
      "200.02",
    ],
    ["a free line", [[2, 0]], ["0.00"], "0.00"],
  ];
  it.each(money)(
    "writes amounts in cents for %s, and CLM02 is the sum of the lines",
    (_, lines, amounts, total) => {
      const { segments } = build((c) => {
        c.cptCodes = lines.map(([units, fee]) => ({ code: "97810", units, fee }));
        c.totalCharge = 999_999; // the page's figure is never trusted over the lines
      });
      expect(segments.filter((s) => s[0] === "SV1").map((s) => s[2])).toEqual(amounts);
      expect(segments.filter((s) => s[0] === "SV1").map((s) => s[4])).toEqual(lines.map(([u]) => String(u)));
      expect(segment(segments, "CLM")[2]).toBe(total);
    },
  );

  it("writes an empty service date as an empty last element", () => {
    const { text } = build((c) => (c.serviceDate = ""));
    expect(text).toContain("DTP*472*D8*~");
  });

  it.each([
    ["procedure", (c: ClaimInput) => (c.cptCodes[1]!.code = " "), "Procedure line 2 has no code"],
    ["procedure", (c: ClaimInput) => (c.cptCodes[0]!.code = undefined), "Procedure line 1 has no code"],
    ["diagnosis", (c: ClaimInput) => (c.icd10Codes[0]!.code = "~"), "Diagnosis code 1 has no code"],
  ])("fails for a %s without a code", (_, change, message) => {
    const claim = oneVisitClaim();
    change(claim);
    expect(() => build837P(claim, frozenClock)).toThrow(message);
  });
});

describe("hostile values", () => {
  const HOSTILE = "A*B~C:D^E\nF\r\tG\u0000H\u2028I";
  const CLEANED = cleanElement(HOSTILE);

  type Target = [string, (c: ClaimInput, v: string) => void];
  const clinicKeys = Object.keys(oneVisitClaim().clinic) as (keyof ClaimInput["clinic"])[];
  const patientKeys = Object.keys(oneVisitClaim().patient) as (keyof ClaimInput["patient"])[];
  const addressKeys = Object.keys(oneVisitClaim().patientAddress) as (keyof ClaimInput["patientAddress"])[];
  const targets: Target[] = [
    ...clinicKeys.map((k): Target => [`clinic.${k}`, (c, v) => (c.clinic[k] = v)]),
    ...patientKeys.map((k): Target => [`patient.${k}`, (c, v) => (c.patient[k] = v)]),
    ...addressKeys.map((k): Target => [`patientAddress.${k}`, (c, v) => (c.patientAddress[k] = v)]),
    ["payerName", (c, v) => (c.payerName = v)],
    ["payerId", (c, v) => (c.payerId = v)],
    ["serviceDate", (c, v) => (c.serviceDate = v)],
    ["priorAuthNumber", (c, v) => (c.priorAuthNumber = v)],
    ["a diagnosis code", (c, v) => (c.icd10Codes[1]!.code = v)],
    ["a procedure code", (c, v) => (c.cptCodes[0]!.code = v)],
  ];
  // Values that are reduced to digits or a code never carry the cleaned text itself.
  const reduced = new Set(["clinic.clinic_phone", "patient.gender"]);

  const shape = (segments: string[][]) => segments.map((s) => s.map((e) => e.split(":").length).join(","));
  const plain = build837P({ ...oneVisitClaim(), priorAuthNumber: "AUTH1" }, frozenClock);
  const plainShape = shape(parseStrict(plain).segments);

  it.each(targets)("cannot break the segment structure through %s", (name, set) => {
    const claim = { ...oneVisitClaim(), priorAuthNumber: "AUTH1" };
    set(claim, HOSTILE);
    const text = build837P(claim, frozenClock);
    const { segments } = parseStrict(text);
    expect(shape(segments)).toEqual(plainShape);
    expect(text.split("\n")).toHaveLength(plain.split("\n").length);
    expect(text.split("\n")[0]).toHaveLength(106);
    expect(/[\u0000-\u0009\u000b-\u001f\u007f-\u009f\u2028\u2029]/.test(text)).toBe(false);
    if (!reduced.has(name)) expect(text).toContain(CLEANED.replace(/-/g, ""));
  });

  it.each([
    ["A*B", "AB"],
    ["x~y", "xy"],
    ["1:2^3", "123"],
    ["  padded\t", "padded"],
    ["two\nlines", "two lines"],
    ["cr\r\nlf", "cr  lf"],
    ["nul\u0000byte", "nul byte"],
    [null, ""],
    [undefined, ""],
    [42, "42"],
  ])("cleans %j to %j", (value, expected) => {
    expect(cleanElement(value)).toBe(expected);
  });
});
