import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function VisitDetailPage() {
  return <ScreenPlaceholder titleKey="visit.title" testId="visit-detail-page" />;
}
