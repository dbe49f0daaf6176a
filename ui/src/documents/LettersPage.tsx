import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function LettersPage() {
  return <ScreenPlaceholder titleKey="letter.priorAuthTitle" testId="letters-page" />;
}
