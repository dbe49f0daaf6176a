import type { jsPDF } from "jspdf";
import { savePatientFileBytes } from "../../host";

// jsPDF names the embedded font's character collection after its encoding ("Identity-H"); the collection
// is "Identity", and strict readers complain otherwise. Padding with spaces keeps every byte offset.
const WRONG_ORDERING = "/Ordering (Identity-H)";
const RIGHT_ORDERING = "/Ordering (Identity)  ";

/** The document's complete PDF output. */
export function pdfBytes(doc: jsPDF): Uint8Array {
  const bytes = new Uint8Array(doc.output("arraybuffer"));
  const wrong = Array.from(WRONG_ORDERING, (c) => c.charCodeAt(0));
  const right = Array.from(RIGHT_ORDERING, (c) => c.charCodeAt(0));
  outer: for (let i = 0; i + wrong.length <= bytes.length; i++) {
    for (let j = 0; j < wrong.length; j++) if (bytes[i + j] !== wrong[j]) continue outer;
    bytes.set(right, i);
    i += wrong.length - 1;
  }
  return bytes;
}

/** Stores the whole PDF in the patient's folder; the host's rejection passes on unchanged. */
export async function savePdfToPatientFolder(
  patientId: string,
  doc: jsPDF,
  filename: string,
): Promise<string> {
  return savePatientFileBytes(patientId, filename, Array.from(pdfBytes(doc)));
}
