import { useI18n } from "../i18n";

/** Stands in for a screen that is not built yet: its title and nothing else. */
export function ScreenPlaceholder({ titleKey, testId }: { titleKey: string; testId: string }) {
  const { t } = useI18n();
  return (
    <div className="p-6" data-testid={testId}>
      <h1 style={{ fontSize: "1.5rem", margin: 0 }}>{t(titleKey)}</h1>
    </div>
  );
}
