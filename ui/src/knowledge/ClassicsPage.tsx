import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function ClassicsPage() {
  return <ScreenPlaceholder titleKey="knowledge.tabClassics" testId="classics-page" />;
}
