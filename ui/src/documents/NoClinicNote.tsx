import { useI18n } from "../i18n";
import { Notice } from "../ui";

/** The warning a document page shows while the clinic profile has no name to print in its header. */
export function NoClinicNote({ clinicName }: { clinicName: string | null | undefined }) {
  const { t } = useI18n();
  if (clinicName) return null;
  return (
    <Notice tone="warn" quiet>
      {t("report.noClinicProfile")}
    </Notice>
  );
}
