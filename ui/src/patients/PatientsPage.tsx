import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function PatientsPage() {
  return <ScreenPlaceholder titleKey="nav.patients" testId="patients-page" />;
}
