import type { ClinicProfile, Patient, Visit } from "../../host";
import type { CptCode, DiagnosisResult, Icd10Code } from "../types";

export const clinic: ClinicProfile = {
  id: "default",
  clinic_name: "Green Valley Acupuncture 青谷针灸",
  clinic_address: "123 Main St, Los Angeles, CA 90001",
  clinic_address_street: null,
  clinic_address_city: null,
  clinic_address_state: null,
  clinic_address_zip: null,
  clinic_phone: "(555) 123-4567",
  clinic_fax: "(555) 123-4568",
  provider_name: "Lin Zhao",
  provider_first_name: "Lin",
  provider_last_name: "Zhao",
  provider_credentials: "L.Ac.",
  npi_number: "1234567893",
  state_license: "AC12345",
  tax_id: "12-3456789",
  oa_submitter_id: null,
  default_cpt_codes: null,
  updated_at: "2025-01-01T00:00:00+00:00",
};

export function patient(fields: Partial<Patient> = {}): Patient {
  return {
    id: "p1",
    name: "李伟",
    first_name: null,
    last_name: null,
    dob: "1980-07-15",
    gender: "male",
    constitution: null,
    allergies: null,
    notes: null,
    insurance_id: null,
    insurance_policy: "W123456",
    insurance_group: null,
    insurance_plan_id: null,
    phone: null,
    email: null,
    address: null,
    medical_history: null,
    emergency_contact: null,
    insurance_card_front: null,
    insurance_card_back: null,
    created_at: "2025-01-01T00:00:00+00:00",
    ...fields,
  };
}

export function visit(fields: Partial<Visit> = {}): Visit {
  return {
    id: "v1",
    patient_id: "p1",
    date: "2025-01-09",
    time: null,
    duration_min: null,
    chief_complaint: null,
    symptoms: null,
    tongue: null,
    pulse: null,
    diagnosis: null,
    treatment_plan: null,
    notes: null,
    pain_scale_pre: null,
    pain_scale_post: null,
    treatment_start: null,
    treatment_end: null,
    icd10_codes: null,
    cpt_codes: null,
    insurer_id: null,
    insurance_plan_id: null,
    report_draft: null,
    report_draft_en: null,
    created_at: "2025-01-09T10:00:00+00:00",
    ...fields,
  };
}

export const icd10: Icd10Code[] = [
  { code: "M54.5", description: "Low back pain" },
  { code: "G44.2", description: "Tension-type headache" },
];

export const cpt: CptCode[] = [
  { code: "97810", description: "Acupuncture, initial 15 min", units: 1, fee: 80 },
  { code: "97811", description: "Acupuncture, each addl 15 min", units: 3, fee: 50 },
];

export const diagnosis: DiagnosisResult = {
  patterns: [
    {
      pattern_name_cn: "脾气虚",
      pattern_name_en: "Spleen Qi Deficiency",
      confidence: 0.82,
      framework: "zangfu",
      explanation: "脾虚",
      explanation_en: "Weak digestion",
    },
  ],
  acupuncture_treatment: [
    {
      point_name_cn: "足三里",
      point_name_en: "Zusanli",
      point_code: "ST36",
      meridian_en: "Stomach",
      indication_en: "Tonifies qi",
      technique_en: "Tonify",
    },
  ],
  herbal_treatment: [
    {
      formula_name_cn: "四君子汤",
      formula_name_en: "Si Jun Zi Tang",
      composition: [
        { herb: "人参", herb_en: "Ren Shen", dosage: "9g" },
        { herb: "白术", herb_en: "Bai Zhu", dosage: "9g" },
        { herb: "茯苓", dosage: "9g" },
        { herb: "炙甘草", herb_en: "Zhi Gan Cao", dosage: "6g" },
      ],
    },
  ],
};

export const soap = {
  soapS: "Low back pain for 3 weeks\nSymptoms: 腰痛, fatigue",
  soapO: "Tongue: color: pale, coating: thin white",
  soapA: "Spleen Qi Deficiency (脾气虚) — zangfu, 82%",
  soapP: "Zusanli (ST36)\nFormula: Si Jun Zi Tang",
};
