import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function ConsultationPage() {
  return <ScreenPlaceholder titleKey="detail.newVisit" testId="consultation-page" />;
}
