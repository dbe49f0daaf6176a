import { useId, useState } from "react";
import { Link, useSearchParams } from "react-router";
import { api } from "../api";
import { updateVisitBilling, type Patient, type Visit } from "../host";
import { useI18n } from "../i18n";
import { Card, NumberField } from "../layout";
import { unitsFromInput } from "../lib/billingCodes";
import { failureText } from "../lib/failureText";
import { isObject } from "../lib/json";
import { visitPath } from "../lib/paths";
import { useLoad } from "../lib/useLoad";
import { sectionLabel } from "./letters/labels";
import { LetterPreview } from "./letters/LetterPreview";
import { loadLetter, type LetterData } from "./letters/loadLetter";
import { DRAFT_KEY, letterRequest, letterType, type LetterFacts, type LetterType } from "./letters/request";
import { APPEAL_SECTIONS, PRIOR_AUTH_SECTIONS, sectionText } from "./pdf/letterText";
import { NoClinicNote } from "./NoClinicNote";
import { loadedDraft, mergedDraft } from "./reportDraft";
import { Toast, useToast } from "./Toast";
import { useDocumentSaver, usePdfPreload } from "./useDocumentSaver";
import { foundVisit, useVisitBreadcrumb } from "./visitPage";

const TOAST_MS = 4000;

/** Prepares a prior-authorization request or an appeal letter for one visit. */
export function LettersPage() {
  usePdfPreload();
  const { t } = useI18n();
  const [params] = useSearchParams();
  const visitId = params.get("visitId") ?? "";
  const patientId = params.get("patientId") ?? "";
  const type = letterType(params.get("type"));
  const title = type === "prior_auth" ? t("letter.priorAuthTitle") : t("letter.appealTitle");
  const load = useLoad(() => loadLetter(visitId, type), [visitId, type]);
  const ready = foundVisit(load.data);
  useVisitBreadcrumb(ready, patientId, title);

  if (load.status === "loading") {
    return <p className="p-6 text-(--text-secondary)">{t("common.loading")}</p>;
  }
  if (!ready) return <p className="p-6">{t("screen.visitOrPatientNotFound")}</p>;
  return (
    <LetterEditor
      key={`${visitId}/${type}`}
      data={ready}
      type={type}
      visitId={visitId}
      patientId={patientId}
      title={title}
    />
  );
}

type ReadyData = LetterData & { visit: Visit; patient: Patient };

function LetterEditor({
  data,
  type,
  visitId,
  patientId,
  title,
}: {
  data: ReadyData;
  type: LetterType;
  visitId: string;
  patientId: string;
  title: string;
}) {
  const { t, locale } = useI18n();
  const id = useId();
  const { visit, patient, clinic } = data;
  const keys = type === "prior_auth" ? PRIOR_AUTH_SECTIONS : APPEAL_SECTIONS;
  const [sections, setSections] = useState<Record<string, unknown>>(data.sections);
  const [facts, setFacts] = useState<LetterFacts>(data.facts);
  const [generating, setGenerating] = useState(false);
  const [saving, setSaving] = useState(false);
  const { toast, show } = useToast();
  const saver = useDocumentSaver();
  usePdfPreload(data);
  const [today] = useState(() => new Date());
  const hasText = Object.values(sections).some((v) => typeof v === "string" && v !== "");
  const setFact = <K extends keyof LetterFacts>(key: K, value: LetterFacts[K]) =>
    setFacts((f) => ({ ...f, [key]: value }));

  /** Stores the letter in the visit's draft; answers the host's message when that failed. */
  const storeDraft = async (current: Record<string, unknown>): Promise<string | null> => {
    if (!visitId) return null;
    const letter =
      type === "prior_auth"
        ? {
            letterType: type,
            sections: current,
            sessionsRequested: facts.sessionsRequested,
            treatmentFrequency: facts.treatmentFrequency,
          }
        : {
            letterType: type,
            sections: current,
            denialReason: facts.denialReason,
            denialDate: facts.denialDate,
            claimReference: facts.claimReference,
          };
    try {
      await updateVisitBilling(visitId, {
        report_draft: mergedDraft(loadedDraft(visit), { [DRAFT_KEY[type]]: letter }),
      });
      return null;
    } catch (failure) {
      return failureText(failure, "unknown error");
    }
  };

  const afterStore = (problem: string | null, success: string) => {
    if (problem === null) show(success, { ms: TOAST_MS });
    else show(t("letter.draftNotSaved", { message: problem }), { failure: true, ms: TOAST_MS });
  };

  const generate = async () => {
    setGenerating(true);
    try {
      const reply = await api.generateLetter(
        letterRequest({
          type,
          patient,
          visit,
          clinic,
          icd10Codes: data.icd10Codes,
          cptCodes: data.cptCodes,
          diag: data.diag,
          plan: data.plan,
          insurerName: data.insurerName,
          facts,
        }),
      );
      const next = isObject(reply) ? reply.sections : undefined;
      // Without sections the letter would be lost; keep the one on the page.
      if (!isObject(next)) {
        show(t("letter.noSections"), { failure: true, ms: TOAST_MS });
        return;
      }
      setSections(next);
      afterStore(await storeDraft(next), t("letter.generatedSuccess"));
    } catch (failure) {
      show(failureText(failure, "Generation failed"), { failure: true, ms: TOAST_MS });
    } finally {
      setGenerating(false);
    }
  };

  const savePdf = async () => {
    if (!clinic) return;
    setSaving(true);
    try {
      const input = { patient, clinic, sections, insurerName: data.insurerName, today: new Date() };
      // The visit's own patient, whatever the address says, so a letter never lands in another patient's folder.
      const appeal = { ...input, denialDate: facts.denialDate, claimReference: facts.claimReference };
      const content = type === "prior_auth" ? input : appeal;
      const saved = await saver.save(visit.patient_id, content, (pdf, font) =>
        type === "prior_auth"
          ? pdf.buildPriorAuthLetterPdf(input, font)
          : pdf.buildAppealLetterPdf(appeal, font),
      );
      if (saved) afterStore(await storeDraft(sections), t("letter.savedToFolder"));
    } catch (failure) {
      show(failureText(failure, "Save failed"), { failure: true, ms: TOAST_MS });
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="mx-auto flex flex-col gap-4 p-6" style={{ maxWidth: "80rem" }} data-testid="letters-page">
      <Toast toast={toast} />
      {saver.dialog}
      <Link to={visitPath(patientId, visitId)} className="text-sm hover:underline lgv-seal-ink">
        ← <bdi>{patient.name}</bdi> · <bdi>{visit.date}</bdi>
      </Link>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-2xl font-(family-name:--font-serif)">{title}</h1>
        <div className="flex gap-2">
          <button
            type="button"
            className="lgv-btn lgv-btn-primary"
            disabled={generating}
            onClick={() => void generate()}
          >
            {generating ? t("letter.generating") : t("letter.generate")}
          </button>
          {hasText ? (
            <button
              type="button"
              className="lgv-btn lgv-btn-ghost"
              disabled={saving}
              onClick={() => void savePdf()}
            >
              {saving ? t("letter.saving") : t("letter.savePdf")}
            </button>
          ) : null}
        </div>
      </div>
      <NoClinicNote clinicName={clinic?.clinic_name} />
      <div className="grid grid-cols-2 gap-4">
        <div className="flex flex-col gap-4">
          {type === "prior_auth" ? (
            <Card accent="gold" title={t("letter.requestedServices")}>
              <div className="grid grid-cols-2 gap-3">
                <div>
                  <label className="lgv-label" htmlFor={`${id}-sessions`}>
                    {t("letter.sessionsRequested")}
                  </label>
                  <NumberField
                    id={`${id}-sessions`}
                    min={1}
                    className="lgv-input"
                    value={facts.sessionsRequested}
                    read={unitsFromInput}
                    onValue={(n) => setFact("sessionsRequested", n)}
                  />
                </div>
                <div>
                  <label className="lgv-label" htmlFor={`${id}-frequency`}>
                    {t("letter.treatmentFrequency")}
                  </label>
                  <input
                    id={`${id}-frequency`}
                    className="lgv-input"
                    placeholder={t("screen.frequencyPlaceholder")}
                    value={facts.treatmentFrequency}
                    onChange={(e) => setFact("treatmentFrequency", e.target.value)}
                  />
                </div>
              </div>
            </Card>
          ) : (
            <Card accent="seal" title={t("letter.denialInfo")}>
              <label className="lgv-label" htmlFor={`${id}-reason`}>
                {t("letter.denialReason")}
              </label>
              <textarea
                id={`${id}-reason`}
                rows={3}
                className="lgv-input"
                placeholder={t("screen.denialPlaceholder")}
                value={facts.denialReason}
                onChange={(e) => setFact("denialReason", e.target.value)}
              />
              <div className="mt-3 grid grid-cols-2 gap-3">
                <div>
                  <label className="lgv-label" htmlFor={`${id}-date`}>
                    {t("letter.denialDate")}
                  </label>
                  <input
                    id={`${id}-date`}
                    className="lgv-input"
                    placeholder={t("screen.datePlaceholder")}
                    value={facts.denialDate}
                    onChange={(e) => setFact("denialDate", e.target.value)}
                  />
                </div>
                <div>
                  <label className="lgv-label" htmlFor={`${id}-claim`}>
                    {t("letter.claimReference")}
                  </label>
                  <input
                    id={`${id}-claim`}
                    className="lgv-input"
                    placeholder={t("screen.claimRefPlaceholder")}
                    value={facts.claimReference}
                    onChange={(e) => setFact("claimReference", e.target.value)}
                  />
                </div>
              </div>
            </Card>
          )}
          {hasText
            ? keys.map((key) => (
                <Card key={key} title={<label htmlFor={`${id}-${key}`}>{sectionLabel(key, locale)}</label>}>
                  <textarea
                    id={`${id}-${key}`}
                    className="lgv-input text-sm"
                    rows={key === "re_line" ? 2 : 5}
                    value={sectionText(sections, key)}
                    onChange={(e) => setSections((s) => ({ ...s, [key]: e.target.value }))}
                  />
                </Card>
              ))
            : !generating && (
                <p className="py-8 text-center text-sm text-(--text-secondary)">{t("letter.emptyState")}</p>
              )}
        </div>
        <LetterPreview
          type={type}
          keys={keys}
          patient={patient}
          clinic={clinic}
          insurerName={data.insurerName}
          sections={sections}
          facts={facts}
          hasText={hasText}
          today={today}
        />
      </div>
    </div>
  );
}
