import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function VisitsPage() {
  return <ScreenPlaceholder titleKey="visits.history" testId="visits-page" />;
}
