import type { ReactNode } from "react";
import { Link } from "react-router";
import type { Patient } from "../host";
import { useI18n } from "../i18n";
import { Avatar, Card } from "../layout";
import { listAge } from "./rules";

function Fact({ label, wide, children }: { label: string; wide?: number; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-0.5" style={wide ? { gridColumn: `span ${wide}` } : undefined}>
      <span className="lgv-label">{label}</span>
      <span className="text-sm whitespace-pre-wrap">{children}</span>
    </div>
  );
}

export function ProfileCard({
  patient,
  inTreatment,
  onEdit,
}: {
  patient: Patient;
  inTreatment: boolean;
  onEdit: () => void;
}) {
  const { t } = useI18n();
  const age = listAge(patient.dob);
  const gender =
    patient.gender === "male"
      ? t("patient.genderMale")
      : patient.gender === "female"
        ? t("patient.genderFemale")
        : "—";
  return (
    <Card accent="ink" data-testid="profile-card">
      <div className="flex items-start gap-4">
        <Avatar gender={patient.gender} name={patient.name} size={56} />
        <div className="flex-1 min-w-0 flex flex-col gap-3">
          <div className="flex items-center gap-2 flex-wrap">
            <h1 className="text-xl font-semibold font-(family-name:--font-serif)" data-testid="patient-name">
              <bdi>{patient.name}</bdi>
            </h1>
            {patient.constitution && <span className="lgv-chip">{patient.constitution}</span>}
            {inTreatment && <span className="lgv-chip lgv-chip-success">{t("patient.inTreatment")}</span>}
          </div>
          <div className="grid grid-cols-5 gap-3">
            <Fact label={t("patient.field.gender")}>{gender}</Fact>
            <Fact label={t("screen.age")}>{age === null ? "—" : `${age}${t("patient.age")}`}</Fact>
            <Fact label={t("patient.field.birth")}>{patient.dob || "—"}</Fact>
            <Fact label={t("patient.field.phone")}>{patient.phone || "—"}</Fact>
            <Fact label={t("patient.field.allergy")}>
              {patient.allergies ? <span className="text-(--status-danger)">{patient.allergies}</span> : "—"}
            </Fact>
            {patient.insurance_policy && (
              <Fact label={t("patient.insurance")} wide={2}>
                {patient.insurance_policy}
                {patient.insurance_group ? ` · ${patient.insurance_group}` : ""}
              </Fact>
            )}
            {patient.notes && (
              <Fact label={t("patient.field.notes")} wide={5}>
                {patient.notes}
              </Fact>
            )}
          </div>
        </div>
        <div className="flex gap-2">
          <Link to={`/claim/files?patientId=${patient.id}`} className="lgv-btn lgv-btn-ghost">
            {t("patient.files")}
          </Link>
          <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onEdit}>
            {t("patient.editProfile")}
          </button>
        </div>
      </div>
    </Card>
  );
}
