import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function ReportsPage() {
  return <ScreenPlaceholder titleKey="report.preview" testId="reports-page" />;
}
