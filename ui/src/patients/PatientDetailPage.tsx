import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function PatientDetailPage() {
  return <ScreenPlaceholder titleKey="nav.patients" testId="patient-detail-page" />;
}
