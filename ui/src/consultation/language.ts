// The paired-field rule lives with the other English-twin rules.
export { byLocale } from "../lib/twins";
