import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function AcupointsPage() {
  return <ScreenPlaceholder titleKey="knowledge.tabAcupoints" testId="acupoints-page" />;
}
