import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function HerbsPage() {
  return <ScreenPlaceholder titleKey="herb.pageTitle" testId="herbs-page" />;
}
