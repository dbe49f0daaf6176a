import { ScreenPlaceholder } from "../layout/ScreenPlaceholder";

export function KnowledgePage() {
  return <ScreenPlaceholder titleKey="knowledge.title" testId="knowledge-page" />;
}
