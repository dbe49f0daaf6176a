// What other screen families may use of the patient screens.
export { ADDRESS_KEYS, readDocument } from "./documents";
export { insurerLabel, planLabel, useInsurers, usePlans, type InsurancePlan, type Insurer } from "./insurers";
export { parseDob } from "./rules";
