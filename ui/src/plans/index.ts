// What other screen families may use of the plan editors.
export { PlanContentEditor } from "./PlanContentEditor";
export { PlanScheduleEditor } from "./PlanScheduleEditor";
export type { PlanAcupoints, PlanFormula, PlanPoint, PlanScheduleValue } from "./types";
