// The addresses of the record screens that other screens link to (the routes are declared in routes.tsx).

/** A patient's detail page. */
export const patientPath = (patientId: string) => `/patients/detail?id=${encodeURIComponent(patientId)}`;

/** One visit of a patient. */
export const visitPath = (patientId: string, visitId: string) =>
  `/patients/${encodeURIComponent(patientId)}/visits/${encodeURIComponent(visitId)}`;
