export { Dialog, DialogTitle, CloseButton, type Backdrop, type DialogProps } from "./Dialog";
export { Notice, type NoticeProps, type Tone } from "./Notice";
export { ResultsList, type ResultsListProps } from "./ResultsList";
export { ChoiceGroup, type Choice, type ChoiceGroupProps } from "./ChoiceGroup";
export { LAYER, type Layer } from "./layers";
