import { useEffect, useRef, useState } from "react";
import { getClinicProfile, upsertClinicProfile, type ClinicProfile } from "../host";
import { useI18n } from "../i18n";
import { Card, NumberField, useBreadcrumb } from "../layout";
import { Notice } from "../ui";
import { clinicFieldProblems } from "../x12";
import {
  cptRowsFromText,
  defaultCptRows,
  emptyFields,
  fieldsFromProfile,
  newCptRow,
  profileUpdate,
  type CptRow,
  type FieldKey,
  type SettingsFields,
} from "./profile";
import { failureText } from "../lib/failureText";
import { feeFromInput, unitsFromInput } from "../lib/billingCodes";
import { useLoad } from "../lib/useLoad";

export const SAVED_NOTICE_MS = 3000;

interface SettingsFieldProps {
  name: string;
  label: string;
  value: string;
  placeholder?: string;
  /** What a claim would refuse in this value, shown under it. */
  problem?: string;
  onChange: (v: string) => void;
}

function SettingsField({ name, label, value, placeholder, problem, onChange }: SettingsFieldProps) {
  const problemId = `${name}-problem`;
  return (
    <div className="flex flex-col gap-1">
      <label className="flex flex-col gap-1">
        <span className="lgv-label">{label}</span>
        <input
          type="text"
          name={name}
          className="lgv-input w-full text-sm"
          value={value}
          placeholder={placeholder}
          aria-invalid={problem ? true : undefined}
          aria-describedby={problem ? problemId : undefined}
          style={problem ? { borderColor: "var(--status-danger)" } : undefined}
          onChange={(e) => onChange(e.target.value)}
        />
      </label>
      {problem && (
        <span id={problemId} className="text-xs text-(--status-danger)">
          {problem}
        </span>
      )}
    </div>
  );
}

/** Edits the clinic profile: clinic, provider, clearinghouse submitter id and default procedure codes. */
export function SettingsPage() {
  const { t } = useI18n();
  useBreadcrumb([{ label: t("nav.settings") }]);
  // A profile that cannot be read opens the form empty with the default rows.
  const load = useLoad(() => getClinicProfile().catch(() => null), []);

  if (load.status !== "ready") return <p className="p-6 text-(--text-secondary)">{t("common.loading")}</p>;
  return <SettingsForm profile={load.data} />;
}

function SettingsForm({ profile }: { profile: ClinicProfile | null }) {
  const { t } = useI18n();
  const [fields, setFields] = useState<SettingsFields>(() =>
    profile ? fieldsFromProfile(profile) : emptyFields(),
  );
  const [rows, setRows] = useState<CptRow[]>(() =>
    profile ? cptRowsFromText(profile.default_cpt_codes) : defaultCptRows(),
  );
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  // How many fields of the last save a claim will refuse, told with the save itself.
  const [refused, setRefused] = useState(0);
  // What the claim page would refuse in the saved values; each goes once its field is edited.
  const [problems, setProblems] = useState<Record<string, string>>({});
  const [checks, setChecks] = useState(0);
  const form = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!saved) return;
    const timer = window.setTimeout(() => setSaved(false), SAVED_NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [saved]);

  // After a save, the first field a claim would refuse is brought into view (the page scrolls inside the layout).
  useEffect(() => {
    if (checks > 0)
      form.current
        ?.querySelector('[aria-invalid="true"]')
        ?.scrollIntoView({ behavior: "smooth", block: "center" });
  }, [checks]);

  const field = (key: FieldKey, label: string, placeholder?: string) => (
    <SettingsField
      name={key}
      label={t(label)}
      value={fields[key]}
      placeholder={placeholder}
      problem={problems[key]}
      onChange={(v) => {
        setFields((f) => ({ ...f, [key]: v }));
        setProblems(({ [key]: _, ...rest }) => rest);
      }}
    />
  );
  const setRow = (index: number, change: Partial<CptRow>) =>
    setRows((list) => list.map((row, i) => (i === index ? { ...row, ...change } : row)));

  const save = async () => {
    // The clinic's details are stored whatever they hold; what a claim would refuse is shown beside them.
    const found = clinicFieldProblems(fields);
    setProblems(found);
    setChecks((n) => n + 1);
    setSaving(true);
    try {
      await upsertClinicProfile(profileUpdate(fields, rows));
      setRefused(Object.keys(found).length);
      setSaved(false);
      setSaved(true);
    } catch (failure) {
      window.alert(failureText(failure, "Error"));
    } finally {
      setSaving(false);
    }
  };

  const grid = { gridTemplateColumns: "100px 1fr 60px 80px 60px" };

  return (
    <div ref={form} className="mx-auto flex max-w-[48rem] flex-col gap-4 p-6">
      {saved && (
        // One message for the save and what a claim will refuse in it: a green "saved" beside red fields misleads.
        <Notice tone={refused === 0 ? "success" : "warn"} toast className="top-16 font-normal shadow-none">
          {refused === 0
            ? t("settings.saved")
            : refused === 1
              ? t("settings.savedRefusedOne")
              : t("settings.savedRefused", { count: refused })}
        </Notice>
      )}

      <Card accent="ink" title={t("settings.clinic")}>
        <div className="grid grid-cols-2 gap-3">
          {field("clinic_name", "settings.clinicName")}
          <div />
          <div className="col-span-2">
            {field("clinic_address_street", "settings.addressStreet", "123 Main St")}
          </div>
          {field("clinic_address_city", "settings.addressCity")}
          <div className="grid grid-cols-2 gap-3">
            {field("clinic_address_state", "settings.addressState", "CA")}
            {field("clinic_address_zip", "settings.addressZip", "90001")}
          </div>
          {field("clinic_phone", "settings.phone")}
          {field("clinic_fax", "settings.fax")}
        </div>
      </Card>

      <Card accent="seal" title={t("settings.provider")}>
        <div className="grid grid-cols-2 gap-3">
          {field("provider_first_name", "settings.providerFirstName")}
          {field("provider_last_name", "settings.providerLastName")}
          {field("provider_credentials", "settings.credentials", "L.Ac., DOM")}
          {field("npi_number", "settings.npi", "10-digit NPI")}
          {field("state_license", "settings.license")}
          {field("tax_id", "settings.taxId", "EIN or SSN")}
        </div>
      </Card>

      <Card accent="gold" title={t("settings.claims")}>
        {field("oa_submitter_id", "settings.oaSubmitterId", "Office Ally Company ID")}
        <p className="mt-1 text-xs text-(--text-secondary)">{t("settings.oaSubmitterIdHint")}</p>
      </Card>

      <Card accent="gold" title={t("settings.defaultCpt")}>
        <div className="flex flex-col gap-2">
          <div className="grid gap-2 lgv-label" style={grid}>
            <span>{t("settings.cptCode")}</span>
            <span>{t("settings.cptDesc")}</span>
            <span>{t("billing.units")}</span>
            <span>{t("settings.cptFee")}</span>
            <span />
          </div>
          {rows.map((row, i) => (
            <div key={i} className="grid items-center gap-2" style={grid} data-testid="cpt-row">
              <input
                className="lgv-input"
                aria-label={t("settings.cptCode")}
                placeholder="97810"
                value={String(row.code ?? "")}
                onChange={(e) => setRow(i, { code: e.target.value })}
              />
              <input
                className="lgv-input"
                aria-label={t("settings.cptDesc")}
                value={String(row.description ?? "")}
                onChange={(e) => setRow(i, { description: e.target.value })}
              />
              <NumberField
                className="lgv-input text-center"
                min={1}
                aria-label={t("billing.units")}
                value={Number(row.units)}
                read={unitsFromInput}
                onValue={(units) => setRow(i, { units })}
              />
              <NumberField
                className="lgv-input"
                min={0}
                step={0.01}
                aria-label={t("settings.cptFee")}
                value={Number(row.fee)}
                read={feeFromInput}
                onValue={(fee) => setRow(i, { fee })}
              />
              <button
                type="button"
                className="text-sm"
                style={{ color: "var(--status-danger, #c0392b)" }}
                onClick={() => setRows((list) => list.filter((_, j) => j !== i))}
              >
                {t("settings.removeCpt")}
              </button>
            </div>
          ))}
          <button
            type="button"
            className="self-start text-sm text-(--accent-seal)"
            onClick={() => setRows((list) => [...list, newCptRow()])}
          >
            {t("settings.addCpt")}
          </button>
        </div>
      </Card>

      <div className="flex justify-end">
        <button
          type="button"
          className="lgv-btn lgv-btn-primary"
          disabled={saving}
          onClick={() => void save()}
        >
          {saving ? "..." : t("common.save")}
        </button>
      </div>
    </div>
  );
}
