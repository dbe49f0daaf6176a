import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function AnalyticsPage() {
  return <ScreenPlaceholder titleKey="nav.knowledge" testId="analytics-page" />;
}
