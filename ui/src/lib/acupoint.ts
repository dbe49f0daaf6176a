// The fields of a suggested acupuncture point as a diagnosis result holds them, written by the
// consultation screen and read back by the reports and letters; each side types the Chinese name itself.
export interface AcupointDetails {
  point_name_en?: string | null;
  point_code?: string | null;
  meridian?: string | null;
  meridian_en?: string | null;
  indication?: string | null;
  indication_en?: string | null;
  technique?: string | null;
  technique_en?: string | null;
}
