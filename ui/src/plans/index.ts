// What other screen families may use of the plan editors.
export { PlanContentEditor } from "./PlanContentEditor";
export { PlanScheduleEditor } from "./PlanScheduleEditor";
export { PlanCalendar } from "./PlanCalendar";
export { DaySessionManager } from "./DaySessionManager";
export { TimeLengthFields } from "./SessionTimeEditor";
export type { DetailKind, PlanAcupoints, PlanFormula, PlanPoint, PlanScheduleValue } from "./types";
