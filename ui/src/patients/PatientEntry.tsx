import { Link } from "react-router";
import type { Patient, ScheduledSession } from "../host";
import { useI18n } from "../i18n";
import { patientPath } from "../lib/paths";
import { Avatar } from "../layout";
import { dayCount, dayLabel, listAge } from "./rules";

interface Props {
  patient: Patient;
  next: ScheduledSession | undefined;
  today: string;
}

// Every entry has this height (three text lines at most, each kept to one line and clipped by the card),
// so that the list builds only the entries in view.
export const ENTRY_HEIGHT = 82;

/** One patient of the list, linking to the patient's page. */
export function PatientEntry({ patient, next, today }: Props) {
  const { t } = useI18n();
  const age = listAge(patient.dob);
  const gender =
    patient.gender === "male"
      ? t("patient.genderMale")
      : patient.gender === "female"
        ? t("patient.genderFemale")
        : "";
  let second = gender;
  if (age !== null) second += ` · ${age}${t("patient.age")}`;
  if (patient.dob) second += ` · ${patient.dob}`;

  const days = next ? dayCount(today, next.scheduled_date) : 0;
  const label = dayLabel(days);
  const soon = days === 0 || days === 1;

  return (
    <Link
      to={patientPath(patient.id)}
      className="lgv-card flex items-center gap-3 p-3 hover:shadow-md transition-shadow"
      style={{ height: ENTRY_HEIGHT }}
      data-testid="patient-entry"
    >
      <Avatar gender={patient.gender ?? ""} name={patient.name} size={44} />
      <div className="flex-1 min-w-0">
        <div className="flex items-center gap-2 min-w-0">
          <span className="font-semibold whitespace-nowrap" style={{ fontSize: 15 }}>
            <bdi>{patient.name}</bdi>
          </span>
          {next && <span className="lgv-chip lgv-chip-success">{t("patient.inTreatment")}</span>}
          {patient.constitution && <span className="lgv-chip">{patient.constitution}</span>}
        </div>
        <div className="text-xs whitespace-nowrap text-(--text-secondary)" data-testid="patient-entry-facts">
          {second}
        </div>
        {patient.allergies && (
          <div className="whitespace-nowrap" style={{ fontSize: 11, color: "var(--status-danger)" }}>
            {t("patient.field.allergy")}: {patient.allergies}
          </div>
        )}
      </div>
      {next && (
        <div className="flex flex-col items-end gap-0.5" data-testid="patient-next-session">
          <span
            className="rounded-full px-2 py-0.5 text-xs font-medium"
            style={
              soon
                ? { background: "var(--status-warn-bg)", color: "var(--status-warn)" }
                : { background: "var(--bg-sunk)", color: "var(--text-secondary)" }
            }
          >
            {next.kind === "acupuncture" ? t("patient.acuChipShort") : t("patient.herbChipShort")} ·{" "}
            {t(label.key, label.n === undefined ? undefined : { n: label.n })}
          </span>
          <span style={{ fontSize: 10, color: "var(--text-muted)" }}>{next.scheduled_date}</span>
        </div>
      )}
    </Link>
  );
}
