import { useEffect, useId, useRef, useState, type FormEvent, type ReactNode } from "react";
import { CARD_PROTOCOL, convertFileSrc, getInsuranceCardPath, type Patient } from "../host";
import { useI18n } from "../i18n";
import { useLoad } from "../lib/useLoad";
import { SERIF } from "../theme/fonts";
import { CloseButton, Dialog, DialogTitle, Notice } from "../ui";
import { CARD_SIDES, cardFields, storeCardPhotos, type CardPhotos, type CardSide } from "./cards";
import { InsuranceCardField } from "./InsuranceCardField";
import { insurerLabel, planLabel, useInsurers, usePlans } from "./insurers";
import {
  buildPatientRecord,
  canSave,
  EMPTY_FORM,
  formValuesFromPatient,
  type PatientFormValues,
  type PatientRecord,
} from "./rules";
import { failureText } from "../lib/failureText";

export interface PatientFormProps {
  mode: "create" | "edit";
  patient?: Patient | null;
  /** Receives the record (and, when creating, the chosen card photos); a rejection's text is shown. */
  onSave: (record: PatientRecord, photos: CardPhotos) => Promise<void>;
  onClose: () => void;
}

function Section({ title, columns, children }: { title: string; columns: number; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-2">
      <h3
        className="text-xs uppercase pb-1 border-b"
        style={{
          fontFamily: SERIF,
          letterSpacing: "0.05em",
          color: "var(--accent-ink)",
          borderColor: "var(--border-hairline)",
        }}
      >
        {title}
      </h3>
      <div className="grid gap-3" style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
        {children}
      </div>
    </section>
  );
}

function Field({
  label,
  required,
  wide,
  children,
}: {
  label: string;
  required?: boolean;
  wide?: boolean;
  children: ReactNode;
}) {
  return (
    <label className="flex flex-col gap-1" style={wide ? { gridColumn: "1 / -1" } : undefined}>
      <span className="lgv-label">
        {label}
        {required && <span className="text-(--accent-seal)"> *</span>}
      </span>
      {children}
    </label>
  );
}

/** The modal that creates or edits a patient. */
export function PatientForm({ mode, patient, onSave, onClose }: PatientFormProps) {
  const { t } = useI18n();
  const [values, setValues] = useState<PatientFormValues>(() =>
    mode === "edit" && patient ? formValuesFromPatient(patient) : EMPTY_FORM,
  );
  const [photos, setPhotos] = useState<CardPhotos>({});
  // A photo chosen or removed in this form (null: removed) stands in for the stored one.
  const [chosen, setChosen] = useState<Partial<Record<CardSide, string | null>>>({});
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const insurers = useInsurers();
  const formId = useId();
  // Esc leaves the form as the backdrop does: nothing is saved.
  const plans = usePlans(values.insurance_id);

  // Stored card photos of the edited patient, shown over the host's card scheme; a side that fails stays empty.
  const stored = useLoad(async () => {
    const found: Partial<Record<CardSide, string>> = {};
    if (mode !== "edit" || !patient) return found;
    await Promise.all(
      CARD_SIDES.map(async (side) => {
        if (!(side === "front" ? patient.insurance_card_front : patient.insurance_card_back)) return;
        const path = await getInsuranceCardPath(patient.id, side).catch(() => null);
        if (path) found[side] = convertFileSrc(path, CARD_PROTOCOL);
      }),
    );
    return found;
  }, [mode, patient]);

  // Local previews of chosen photos are released when replaced, removed, or when the form closes.
  const localUrls = useRef<Partial<Record<CardSide, string>>>({});
  const setLocalPreview = (side: CardSide, url: string | undefined) => {
    const old = localUrls.current[side];
    if (old) URL.revokeObjectURL(old);
    localUrls.current[side] = url;
    setChosen((p) => ({ ...p, [side]: url ?? null }));
  };
  useEffect(
    () => () => {
      for (const url of Object.values(localUrls.current)) if (url) URL.revokeObjectURL(url);
    },
    [],
  );

  const set = (key: keyof PatientFormValues) => (e: { target: { value: string } }) =>
    setValues((v) => ({ ...v, [key]: e.target.value }));

  const choosePhoto = (side: CardSide, file: File) => {
    setPhotos((p) => ({ ...p, [side]: file }));
    setLocalPreview(side, URL.createObjectURL(file));
  };
  const removePhoto = (side: CardSide) => {
    setPhotos((p) => ({ ...p, [side]: undefined }));
    setLocalPreview(side, undefined);
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving || !canSave(values)) return;
    setSaving(true);
    setError("");
    try {
      if (mode === "create") {
        await onSave(buildPatientRecord(values), photos);
      } else {
        const stored = {
          front: patient?.insurance_card_front ?? null,
          back: patient?.insurance_card_back ?? null,
        };
        const fresh = patient ? cardFields(await storeCardPhotos(patient.id, photos)) : {};
        const record = buildPatientRecord(values, {
          front: fresh.insurance_card_front ?? stored.front,
          back: fresh.insurance_card_back ?? stored.back,
        });
        await onSave(record, {});
      }
    } catch (err) {
      setError(failureText(err, String(err)));
    } finally {
      setSaving(false);
    }
  };

  const input = (key: keyof PatientFormValues, props: Record<string, string> = {}) => (
    <input className="lgv-input" name={key} value={values[key]} onChange={set(key)} {...props} />
  );
  const textarea = (key: keyof PatientFormValues) => (
    <textarea className="lgv-input" name={key} rows={2} value={values[key]} onChange={set(key)} />
  );

  return (
    <Dialog onClose={onClose} backdrop="black" scrolls className="p-6 my-8" style={{ maxWidth: "42rem" }}>
      <form className="flex flex-col gap-5" onSubmit={submit} data-testid="patient-form">
        <div className="flex items-center justify-between">
          <DialogTitle className="text-xl lgv-heading-seal">
            {mode === "create" ? t("patient.newTitle") : t("patient.editTitle")}
          </DialogTitle>
          <CloseButton onClick={onClose} />
        </div>
        {error && <Notice tone="danger">{error}</Notice>}

        <Section title={t("patient.section.basic")} columns={2}>
          <Field label={t("patient.field.firstName")} required>
            {input("first_name")}
          </Field>
          <Field label={t("patient.field.lastName")} required>
            {input("last_name")}
          </Field>
          <Field label={t("patient.field.dob")}>{input("dob", { placeholder: "YYYY-MM-DD" })}</Field>
          <Field label={t("patient.field.gender")}>
            <select className="lgv-input" name="gender" value={values.gender} onChange={set("gender")}>
              <option value="">--</option>
              <option value="male">{t("patient.genderMale")}</option>
              <option value="female">{t("patient.genderFemale")}</option>
            </select>
          </Field>
          <Field label={t("patient.field.constitution")}>{input("constitution")}</Field>
          <Field label={t("patient.field.allergies")}>{input("allergies")}</Field>
          <Field label={t("patient.field.notes")}>{input("notes")}</Field>
        </Section>

        <Section title={t("patient.section.contact")} columns={2}>
          <Field label={t("patient.field.phone")}>{input("phone")}</Field>
          <Field label={t("patient.field.email")}>{input("email", { type: "email" })}</Field>
          <Field label={t("patient.field.street")} wide>
            {input("street")}
          </Field>
          <Field label={t("patient.field.city")}>{input("city")}</Field>
          <div className="grid grid-cols-2 gap-3">
            <Field label={t("patient.field.state")}>{input("state")}</Field>
            <Field label={t("patient.field.zip")}>{input("zip")}</Field>
          </div>
        </Section>

        <Section title={t("patient.section.insurance")} columns={2}>
          <Field label={t("patient.insurerId")}>
            <select
              className="lgv-input"
              name="insurance_id"
              value={values.insurance_id}
              onChange={(e) =>
                setValues((v) => ({ ...v, insurance_id: e.target.value, insurance_plan_id: "" }))
              }
            >
              <option value="">{t("billing.noInsurer")}</option>
              {values.insurance_id !== "" && !insurers.some((i) => i.id === values.insurance_id) && (
                <option value={values.insurance_id}>{values.insurance_id}</option>
              )}
              {insurers.map((i) => (
                <option key={i.id} value={i.id}>
                  {insurerLabel(i)}
                </option>
              ))}
            </select>
          </Field>
          <Field label={t("billing.selectPlan")}>
            <select
              className="lgv-input"
              name="insurance_plan_id"
              value={values.insurance_plan_id}
              onChange={set("insurance_plan_id")}
            >
              <option value="">—</option>
              {values.insurance_plan_id !== "" && !plans.some((p) => p.id === values.insurance_plan_id) && (
                <option value={values.insurance_plan_id}>{values.insurance_plan_id}</option>
              )}
              {plans.map((p) => (
                <option key={p.id} value={p.id}>
                  {planLabel(p)}
                </option>
              ))}
            </select>
          </Field>
          <Field label={t("patient.policyNumber")}>{input("insurance_policy")}</Field>
          <Field label={t("patient.groupNumber")}>{input("insurance_group")}</Field>
          {CARD_SIDES.map((side) => {
            const label = side === "front" ? t("patient.field.cardFront") : t("patient.field.cardBack");
            return (
              <div key={side} className="flex flex-col gap-1">
                <label className="lgv-label" htmlFor={`${formId}-card-${side}`}>
                  {label}
                </label>
                <InsuranceCardField
                  inputId={`${formId}-card-${side}`}
                  label={label}
                  preview={(side in chosen ? chosen[side] : stored.data?.[side]) ?? null}
                  onChoose={(file) => choosePhoto(side, file)}
                  onRemove={() => removePhoto(side)}
                  testId={`card-${side}`}
                />
              </div>
            );
          })}
        </Section>

        <Section title={t("patient.section.medical")} columns={2}>
          <Field label={t("patient.field.chronicConditions")}>{textarea("chronic_conditions")}</Field>
          <Field label={t("patient.field.surgeries")}>{textarea("surgeries")}</Field>
          <Field label={t("patient.field.medications")}>{textarea("medications")}</Field>
          <Field label={t("patient.field.familyHistory")}>{textarea("family_history")}</Field>
        </Section>

        <Section title={t("patient.section.emergency")} columns={3}>
          <Field label={t("patient.field.ecName")}>{input("ec_name")}</Field>
          <Field label={t("patient.field.ecPhone")}>{input("ec_phone")}</Field>
          <Field label={t("patient.field.ecRelationship")}>{input("ec_relationship")}</Field>
        </Section>

        <div className="flex gap-2 pt-3 border-t border-(--border-hairline)">
          <button type="submit" className="lgv-btn lgv-btn-primary" disabled={saving || !canSave(values)}>
            {saving ? t("common.loading") : t("common.save")}
          </button>
          <button type="button" className="lgv-btn lgv-btn-ghost" onClick={onClose}>
            {t("common.cancel")}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
