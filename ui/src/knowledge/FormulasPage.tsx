import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function FormulasPage() {
  return <ScreenPlaceholder titleKey="formula.pageTitle" testId="formulas-page" />;
}
