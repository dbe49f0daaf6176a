/** The clinic and provider fields a claim reads, named as in the clinic profile. */
export interface ClaimClinic {
  clinic_name: string;
  clinic_phone: string;
  npi_number: string;
  tax_id: string;
  /** The practice's submitter id at the clearinghouse. */
  oa_submitter_id: string;
  provider_first_name: string;
  provider_last_name: string;
  clinic_address_street: string;
  clinic_address_city: string;
  clinic_address_state: string;
  clinic_address_zip: string;
}

export interface ClaimPatient {
  first_name: string;
  last_name: string;
  /** "YYYY-MM-DD" */
  dob: string;
  gender: string;
  /** The member id on the insurance card. */
  insurance_policy: string;
  /** The group number on the insurance card. */
  insurance_group: string;
}

export interface ClaimAddress {
  street: string;
  city: string;
  state: string;
  zip: string;
}

export interface ClaimDiagnosis {
  code?: string | null;
  description?: string | null;
}

export interface ClaimProcedure {
  code?: string | null;
  description?: string | null;
  units: number;
  /** Charge of one unit, in dollars. */
  fee: number;
}

export interface ClaimInput {
  clinic: ClaimClinic;
  patient: ClaimPatient;
  patientAddress: ClaimAddress;
  /** The insurer's name as the clearinghouse knows it. */
  payerName: string;
  /** The clearinghouse's payer id of the insurer. */
  payerId: string;
  /** "YYYY-MM-DD" */
  serviceDate: string;
  icd10Codes: ClaimDiagnosis[];
  cptCodes: ClaimProcedure[];
  /**
   * The sum of units × fee as the page shows it. The file does not read it: the claim total is always
   * the sum of the amounts written on the service lines, so the two cannot disagree.
   */
  totalCharge: number;
  priorAuthNumber?: string;
}

export interface ClaimIssue {
  /** Short label of the missing item; the claim page marks the matching fields with it. */
  field: string;
  message: string;
}
