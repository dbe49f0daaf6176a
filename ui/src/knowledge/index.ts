// What other screen families may use of the reference library.
export { KnowledgeDetailModal } from "./KnowledgeDetailModal";
export type { KnowledgeKind } from "./types";
