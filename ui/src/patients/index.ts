// What other screen families may use of the patient screens.
export { insurerLabel, planLabel, useInsurers, usePlans, type InsurancePlan, type Insurer } from "./insurers";
