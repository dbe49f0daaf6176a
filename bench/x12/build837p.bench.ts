// build837P for a large claim (12 diagnoses, 50 service lines), beside a plain join of the same
// segments: the difference is what cleaning, amounts and counting cost on top of writing the text.
import { bench, describe } from "vitest";
import { build837P, claimSegments, joinSegments } from "../../ui/src/x12";
import type { ClaimInput } from "../../ui/src/x12";
import { oneVisitClaim } from "../../ui/src/x12/test/fixtures";

// The one-visit claim of the generator's tests, grown to 12 diagnoses and 50 service lines.
const claim: ClaimInput = {
  ...oneVisitClaim(),
  icd10Codes: Array.from({ length: 12 }, (_, i) => ({ code: `M54.${i}` })),
  cptCodes: Array.from({ length: 50 }, (_, i) => ({ code: i % 2 ? "97811" : "97810", units: 1 + (i % 3), fee: 49.99 })),
  totalCharge: 0,
  priorAuthNumber: "AUTH123456",
};
const clock = () => 1_709_692_245_123;
const segments = claimSegments(claim, clock);

describe("837P, 12 diagnoses and 50 lines", () => {
  bench("build837P", () => {
    build837P(claim, clock);
  });
  bench("plain join of the same segments", () => {
    joinSegments(segments);
  });
});
