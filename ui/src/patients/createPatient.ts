import { createPatient, updatePatient } from "../host";
import { cardFields, storeCardPhotos, type CardPhotos } from "./cards";
import type { PatientRecord } from "./rules";

/**
 * Saving the create form. Once the patient exists, its id is kept in `session`, so a save repeated after
 * a failed photo or follow-up update finishes that patient instead of creating a second one.
 */
export interface CreateSession {
  patientId: string | null;
}

export async function saveNewPatient(
  record: PatientRecord,
  photos: CardPhotos,
  session: CreateSession,
): Promise<string> {
  if (session.patientId === null) {
    const created = await createPatient(record);
    session.patientId = created.id;
  } else {
    await updatePatient(session.patientId, record);
  }
  const id = session.patientId;
  const names = await storeCardPhotos(id, photos);
  const cards = cardFields(names);
  if (Object.keys(cards).length > 0) await updatePatient(id, cards);
  return id;
}
