import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function SchedulePage() {
  return <ScreenPlaceholder titleKey="nav.schedule" testId="schedule-page" />;
}
