import { saveInsuranceCard } from "../host";
import { cardExtension } from "./rules";

export type CardSide = "front" | "back";
export const CARD_SIDES: CardSide[] = ["front", "back"];
export type CardPhotos = Partial<Record<CardSide, File>>;
export type CardNames = Partial<Record<CardSide, string>>;

function readWhole(file: Blob): Promise<ArrayBuffer> {
  if (typeof file.arrayBuffer === "function") return file.arrayBuffer();
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as ArrayBuffer);
    reader.onerror = () => reject(reader.error?.message ?? "The file could not be read");
    reader.readAsArrayBuffer(file);
  });
}

async function fileBytes(file: Blob): Promise<number[]> {
  return Array.from(new Uint8Array(await readWhole(file)));
}

/** Stores each chosen photo under the patient's id, front first; answers the stored file names. */
export async function storeCardPhotos(patientId: string, photos: CardPhotos): Promise<CardNames> {
  const names: CardNames = {};
  for (const side of CARD_SIDES) {
    const file = photos[side];
    if (!file) continue;
    names[side] = await saveInsuranceCard(patientId, side, await fileBytes(file), cardExtension(file.name));
  }
  return names;
}

export function cardFields(names: CardNames): {
  insurance_card_front?: string;
  insurance_card_back?: string;
} {
  const fields: { insurance_card_front?: string; insurance_card_back?: string } = {};
  if (names.front) fields.insurance_card_front = names.front;
  if (names.back) fields.insurance_card_back = names.back;
  return fields;
}
