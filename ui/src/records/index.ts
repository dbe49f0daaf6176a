// One reader and one type per stored record: the visit's JSON texts, the diagnosis reply, the patient's
// stored fields and the plan documents. Shared by every feature; imports no feature.
export * from "./diagnosis";
export * from "./findings";
export * from "./patient";
export * from "./plan";
export * from "./visit";
