import { useEffect, useRef, useState, type ReactNode } from "react";
import { Link, useNavigate, useSearchParams } from "react-router";
import { api } from "../api";
import { getClinicProfile, getPatient, getVisit, listClaimFiles, saveClaimFile, type Visit } from "../host";
import { useI18n } from "../i18n";
import { useBreadcrumb } from "../layout";
import { failureText } from "../lib/failureText";
import { visitPath } from "../lib/paths";
import { useLoad } from "../lib/useLoad";
import { personName } from "../records";
import {
  build837P,
  claimFileName,
  cleanElement,
  formatCents,
  lineCents,
  ruleLabels,
  totalCents,
  validateClaim,
  type ClaimIssue,
} from "../x12";
import { ClaimField } from "./ClaimField";
import {
  claimInput,
  initialForm,
  inputPath,
  lookUpPayer,
  payerSource,
  visitDiagnoses,
  visitProcedures,
  type ClaimForm,
  type ShownDiagnosis,
  type ShownProcedure,
} from "./claimForm";
import { Notice } from "../ui";

export const WRONG_PATIENT =
  "This visit belongs to another patient; open the claim from that patient's visit.";

type Loaded =
  | { kind: "missing" }
  | { kind: "wrongPatient" }
  | {
      kind: "ready";
      visit: Visit;
      form: ClaimForm;
      diagnoses: ShownDiagnosis[];
      procedures: ShownProcedure[];
    };

/** The visit, its patient and the clinic, turned into the claim's first values. */
async function loadClaim(visitId: string, addressPatientId: string): Promise<Loaded> {
  const [visit, profile, addressed] = await Promise.all([
    visitId ? getVisit(visitId) : Promise.resolve(null),
    getClinicProfile(),
    addressPatientId ? getPatient(addressPatientId) : Promise.resolve(null),
  ]);
  if (!visit) return { kind: "missing" };
  // The claim is always for the visit's own patient.
  if (addressPatientId && visit.patient_id !== addressPatientId) return { kind: "wrongPatient" };
  const patient = addressPatientId ? addressed : await getPatient(visit.patient_id);
  const first = initialForm(profile, patient, visit);
  const payer = await lookUpPayer(payerSource(visit, patient), api);
  return {
    kind: "ready",
    visit,
    form: { ...first, ...payer },
    diagnoses: visitDiagnoses(visit),
    procedures: visitProcedures(visit),
  };
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3 rounded-lg border p-4 border-(--border-hairline)">
      <h2 className="text-sm font-semibold text-(--accent-seal)">{title}</h2>
      {children}
    </section>
  );
}

const Row = ({ children }: { children: ReactNode }) => <div className="flex flex-wrap gap-3">{children}</div>;

/** Prepares the 837P claim file of one visit and stores it in the patient's folder. */
export function ClaimPage() {
  const { t } = useI18n();
  const [params] = useSearchParams();
  const visitId = params.get("visitId") ?? "";
  const addressPatientId = params.get("patientId") ?? "";
  const load = useLoad(() => loadClaim(visitId, addressPatientId), [visitId, addressPatientId]);

  useBreadcrumb([{ label: t("nav.patients"), to: "/patients" }, { label: t("claim.title") }]);

  if (load.status === "loading") return <p className="p-6 text-(--text-secondary)">{t("common.loading")}</p>;
  if (load.status === "failed" || load.data.kind === "missing")
    return <p className="p-6">{t("visit.notFound")}</p>;
  if (load.data.kind === "wrongPatient") {
    return (
      <Notice tone="danger" quiet className="m-6 text-base">
        {WRONG_PATIENT}
      </Notice>
    );
  }
  return <ClaimEditor {...load.data} />;
}

function ClaimEditor({ visit, form: firstForm, diagnoses, procedures }: Extract<Loaded, { kind: "ready" }>) {
  const { t } = useI18n();
  const navigate = useNavigate();
  const [form, setForm] = useState<ClaimForm>(firstForm);
  const [issues, setIssues] = useState<ClaimIssue[]>([]);
  const [generating, setGenerating] = useState(false);
  const issuesBox = useRef<HTMLDivElement>(null);

  // The page scrolls inside the layout's own area, not the window: bring the list into view there.
  useEffect(() => {
    if (issues.length > 0) issuesBox.current?.scrollIntoView({ behavior: "smooth", block: "start" });
  }, [issues]);

  const patientId = visit.patient_id;
  const visitLink = visitPath(patientId, visit.id);
  const total = totalCents(procedures);

  const set = (key: keyof ClaimForm) => (value: string) => setForm((f) => ({ ...f, [key]: value }));
  // Each field is marked by its missing-value issue and by the issues of the rules that read it.
  const field = (
    key: keyof ClaimForm,
    label: string,
    {
      issue,
      ...extra
    }: Omit<Partial<Parameters<typeof ClaimField>[0]>, "name" | "issue"> & { issue?: string } = {},
  ) => (
    <ClaimField
      name={key}
      label={label}
      value={form[key]}
      onChange={set(key)}
      issues={issues}
      issue={[...(issue ? [issue] : []), ...ruleLabels(inputPath(key))]}
      {...extra}
    />
  );

  const showIssues = (list: ClaimIssue[]) => setIssues(list);

  const generate = async () => {
    const input = claimInput(form, diagnoses, procedures, total / 100);
    const found = validateClaim(input);
    if (found.length > 0) return showIssues(found);
    setIssues([]);
    setGenerating(true);
    try {
      const content = build837P(input);
      const filename = claimFileName(
        personName(form.first_name, form.last_name, "_"),
        cleanElement(form.serviceDate),
      );
      // A file of the same name would be replaced: only when the practitioner says so.
      const existing = await listClaimFiles(patientId);
      if (
        existing.some((f) => f.filename === filename) &&
        !window.confirm(t("claim.replaceConfirm", { name: filename }))
      )
        return;
      await saveClaimFile(patientId, filename, content);
      navigate(
        `/claim/files?patientId=${encodeURIComponent(patientId)}&created=${encodeURIComponent(filename)}`,
      );
    } catch (failure) {
      showIssues([{ field: "File", message: failureText(failure, "Error") }]);
    } finally {
      setGenerating(false);
    }
  };

  return (
    <div className="mx-auto flex max-w-3xl flex-col gap-4 p-6">
      <div className="flex items-baseline justify-between">
        <h1 className="text-xl font-semibold">{t("claim.title")}</h1>
        <Link to={visitLink} className="text-sm lgv-faint">
          {t("claim.backToVisit")}
        </Link>
      </div>

      {issues.length > 0 && (
        <Notice tone="danger" ref={issuesBox} className="scroll-mt-4">
          <p className="mb-1 font-semibold">{t("report.claimValidationError")}</p>
          {issues.map((issue, i) => (
            <p key={i}>
              {"• "}
              <strong>{issue.field}</strong>
              {": "}
              {issue.message}
            </p>
          ))}
        </Notice>
      )}

      <Section title={t("claim.sectionProvider")}>
        <Row>
          {field("provider_first_name", t("settings.providerFirstName"), {
            required: true,
            issue: "Provider Name",
            short: true,
          })}
          {field("provider_last_name", t("settings.providerLastName"), {
            required: true,
            issue: "Provider Name",
            short: true,
          })}
        </Row>
        {field("clinic_name", t("settings.clinicName"), { required: true, issue: "Clinic Name" })}
        {field("clinic_address_street", t("settings.addressStreet"), {
          required: true,
          issue: "Clinic Address",
        })}
        <Row>
          {field("clinic_address_city", t("settings.addressCity"), {
            required: true,
            issue: "Clinic Address",
            short: true,
          })}
          {field("clinic_address_state", t("settings.addressState"), {
            required: true,
            issue: "Clinic Address",
            short: true,
          })}
          {field("clinic_address_zip", t("settings.addressZip"), {
            required: true,
            issue: "Clinic Address",
            short: true,
          })}
        </Row>
        {field("clinic_phone", t("settings.phone"), { required: true, issue: "Clinic Phone" })}
        <Row>
          {field("npi_number", t("settings.npi"), { required: true, issue: "NPI", short: true })}
          {field("tax_id", t("settings.taxId"), { required: true, issue: "Tax ID", short: true })}
        </Row>
        {field("oa_submitter_id", t("settings.oaSubmitterId"), {
          required: true,
          issue: "OA Submitter ID",
          hint: t("settings.oaSubmitterIdHint"),
        })}
      </Section>

      <Section title={t("claim.sectionPatient")}>
        <Row>
          {field("first_name", t("patient.field.firstName"), {
            required: true,
            issue: "Patient Name",
            short: true,
          })}
          {field("last_name", t("patient.field.lastName"), {
            required: true,
            issue: "Patient Name",
            short: true,
          })}
        </Row>
        <Row>
          {field("dob", t("claim.patientDob"), {
            required: true,
            issue: "Patient DOB",
            placeholder: "YYYY-MM-DD",
            short: true,
          })}
          {field("gender", t("claim.patientGender"), { short: true })}
        </Row>
        {field("insurance_policy", t("claim.memberIdLabel"), { required: true, issue: "Member ID" })}
        {field("insurance_group", t("claim.groupLabel"))}
        {field("street", t("settings.addressStreet"), { required: true, issue: "Patient Address" })}
        <Row>
          {field("city", t("settings.addressCity"), {
            required: true,
            issue: "Patient Address",
            short: true,
          })}
          {field("state", t("settings.addressState"), {
            required: true,
            issue: "Patient Address",
            short: true,
          })}
          {field("zip", t("settings.addressZip"), { required: true, issue: "Patient Address", short: true })}
        </Row>
      </Section>

      <Section title={t("claim.sectionPayer")}>
        {field("payerName", t("report.claimPayerName"), {
          required: true,
          issue: "Payer Name",
          placeholder: "e.g. Aetna, UnitedHealthcare, BCBS",
          hint: t("report.claimPayerNameHint"),
        })}
        {field("payerId", t("report.claimPayerId"), {
          required: true,
          issue: "Payer ID",
          placeholder: "e.g. 60054, 06111",
          hint: t("report.claimPayerIdHint"),
        })}
        {field("priorAuthNumber", t("report.claimPriorAuth"), {
          placeholder: "e.g. AUTH123456",
          hint: t("report.claimPriorAuthHint"),
        })}
      </Section>

      <Section title={t("claim.sectionServices")}>
        {field("serviceDate", t("claim.serviceDate"), {
          required: true,
          issue: "Service Date",
          placeholder: "YYYY-MM-DD",
        })}
        <div className="flex flex-col gap-1">
          <span className="lgv-label">{t("screen.icd10")}</span>
          {diagnoses.length === 0 ? (
            <p className="text-sm text-(--status-danger)">{t("screen.claimNeedsDiagnosis")}</p>
          ) : (
            diagnoses.map((d, i) => (
              <p key={i} className="text-sm">
                <span className="font-mono text-(--accent-seal)">{d.code}</span> {d.description}
              </p>
            ))
          )}
        </div>
        <div className="flex flex-col gap-1">
          <span className="lgv-label">{t("screen.cpt")}</span>
          {procedures.length === 0 ? (
            <p className="text-sm text-(--status-danger)">{t("screen.claimNeedsProcedure")}</p>
          ) : (
            procedures.map((p, i) => (
              <p key={i} className="flex justify-between text-sm">
                <span>
                  <span className="font-mono">{p.code}</span> {p.description}
                </span>
                <span>
                  {t("screen.claimLine", {
                    units: String(p.units),
                    amount: formatCents(lineCents(p.units, p.fee)),
                  })}
                </span>
              </p>
            ))
          )}
        </div>
        <p className="text-right text-sm font-semibold">
          {t("claim.totalCharge")}: ${formatCents(total)}
        </p>
      </Section>

      <div className="flex justify-end gap-3">
        <Link to={visitLink} className="lgv-btn lgv-btn-ghost">
          {t("common.cancel")}
        </Link>
        <button
          type="button"
          className="lgv-btn lgv-btn-primary"
          disabled={generating}
          onClick={() => void generate()}
        >
          {generating ? t("common.loading") : t("report.claimGenerate")}
        </button>
      </div>
    </div>
  );
}
