import { useI18n } from "../i18n";

/** The warning a document page shows while the clinic profile has no name to print in its header. */
export function NoClinicNote({ clinicName }: { clinicName: string | null | undefined }) {
  const { t } = useI18n();
  if (clinicName) return null;
  return (
    <div className="rounded p-3 text-sm" style={{ background: "var(--status-warn-bg)", color: "var(--status-warn)" }}>
      {t("report.noClinicProfile")}
    </div>
  );
}
