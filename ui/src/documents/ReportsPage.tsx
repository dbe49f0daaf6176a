import { useCallback, useMemo, useState } from "react";
import { Link, useSearchParams } from "react-router";
import { api } from "../api";
import { updateVisitBilling, type Patient, type Visit, type VisitBillingUpdate } from "../host";
import { useI18n } from "../i18n";
import { failureText } from "../lib/failureText";
import { visitPath } from "../lib/paths";
import { useLoad } from "../lib/useLoad";
import { complianceWarnings } from "./reports/compliance";
import { NoClinicNote } from "./NoClinicNote";
import {
  englishDraftText,
  hasEnglish,
  replyEnglish,
  shownTexts,
  translationPayload,
  type EnglishState,
} from "./reports/english";
import { loadReport, type ReportData } from "./reports/loadReport";
import { reportType, type ReportType, type SoapTexts } from "./reports/prefill";
import { RefineDialog } from "./reports/RefineDialog";
import { ReportPreview } from "./reports/ReportPreview";
import { SoapEditors } from "./reports/SoapEditors";
import { SuperbillEditors } from "./reports/SuperbillEditors";
import { loadedDraft, mergedDraft } from "./reportDraft";
import { Toast, useToast } from "./Toast";
import { useDocumentSaver, usePdfPreload } from "./useDocumentSaver";
import { visitTag } from "./visitData";
import { foundVisit, useVisitBreadcrumb } from "./visitPage";

/** Prepares the superbill, SOAP note or clinical report of one visit and stores its PDF. */
export function ReportsPage() {
  usePdfPreload();
  const { t, locale } = useI18n();
  const [params] = useSearchParams();
  const visitId = params.get("visitId") ?? "";
  const type = reportType(params.get("type"));
  // The prefill takes the language of the moment the page loads; a later switch only changes which texts show.
  const [loadLocale] = useState(locale);
  const load = useLoad(() => loadReport(visitId, type, loadLocale), [visitId, type]);
  const ready = foundVisit(load.data);
  useVisitBreadcrumb(ready, ready?.visit.patient_id ?? "", t("report.preview"));

  if (load.status === "loading") {
    return <p className="p-6 text-(--text-secondary)">{t("common.loading")}</p>;
  }
  if (!ready) return <p className="p-6">{t("visit.notFound")}</p>;
  return <ReportEditor key={`${visitId}/${type}`} data={ready} type={type} visitId={visitId} />;
}

type ReadyData = ReportData & { visit: Visit; patient: Patient };

function ReportEditor({ data, type, visitId }: { data: ReadyData; type: ReportType; visitId: string }) {
  const { t, locale } = useI18n();
  const { visit, patient, clinic, plan } = data;
  const [icd10Codes, setIcd10] = useState(data.icd10Codes);
  const [cptCodes, setCpt] = useState(data.cptCodes);
  const [times, setTimes] = useState({ start: visit.treatment_start ?? "", end: visit.treatment_end ?? "" });
  const [base, setBase] = useState<SoapTexts>(data.texts);
  const [english, setEnglish] = useState<EnglishState>(data.english);
  const [generating, setGenerating] = useState(false);
  const [refining, setRefining] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const { toast, show } = useToast();
  const saver = useDocumentSaver();
  usePdfPreload(data);

  const painPre = visit.pain_scale_pre ?? null;
  const painPost = visit.pain_scale_post ?? null;
  const englishExists = hasEnglish(english);
  const editingEnglish = englishExists && locale === "en";
  const texts = shownTexts(base, english, editingEnglish);
  const warnings = useMemo(
    () =>
      complianceWarnings({
        plan,
        treatmentStart: times.start,
        treatmentEnd: times.end,
        icd10Codes,
        clinic,
        painPre,
      }),
    [plan, times, icd10Codes, clinic, painPre],
  );

  const editText = (key: keyof SoapTexts, text: string) => {
    if (editingEnglish) setEnglish((e) => ({ ...e, texts: { ...e.texts, [key]: text } }));
    else setBase((b) => ({ ...b, [key]: text }));
  };

  const saveDraft = async () => {
    if (!visitId) return;
    const update: VisitBillingUpdate = {
      icd10_codes: JSON.stringify(icd10Codes),
      cpt_codes: JSON.stringify(cptCodes),
      report_draft: mergedDraft(loadedDraft(visit), { ...base }),
    };
    if (painPre !== null) update.pain_scale_pre = painPre;
    if (painPost !== null) update.pain_scale_post = painPost;
    if (times.start !== "") update.treatment_start = times.start;
    if (times.end !== "") update.treatment_end = times.end;
    if (englishExists) update.report_draft_en = englishDraftText(english);
    try {
      await updateVisitBilling(visitId, update);
      show(t("settings.saved"));
    } catch (failure) {
      show(t("document.draftNotSaved", { message: failureText(failure, "unknown error") }), {
        failure: true,
        ms: null,
      });
    }
  };

  const refine = useCallback(async () => {
    setConfirming(false);
    setRefining(true);
    try {
      const reply = await api.translateReport(type, translationPayload(base, type, data.diag));
      const next: EnglishState = { texts: replyEnglish(reply), translatedAt: new Date().toISOString() };
      setEnglish(next);
      if (visitId) await updateVisitBilling(visitId, { report_draft_en: englishDraftText(next) });
      show("Refined");
    } catch (failure) {
      window.alert(failureText(failure, "Translation failed"));
    } finally {
      setRefining(false);
    }
  }, [base, data.diag, type, visitId, show]);

  const exportPdf = async () => {
    setGenerating(true);
    try {
      const input = {
        visit,
        patient,
        clinic,
        icd10Codes,
        cptCodes,
        treatmentStart: times.start,
        treatmentEnd: times.end,
        fileTag: visitTag(visit, data.visits),
      };
      const note = { ...input, ...texts, painPre, painPost };
      const clinical = { ...note, diag: data.diag, visitHistory: data.visits };
      const content = type === "superbill" ? input : type === "clinical" ? clinical : note;
      const saved = await saver.save(visit.patient_id, content, (pdf, font) =>
        type === "superbill"
          ? pdf.buildSuperbillPdf(input, font)
          : type === "clinical"
            ? pdf.buildClinicalReportPdf(clinical, font)
            : pdf.buildSoapNotePdf(note, font),
      );
      if (saved) show(t("letter.savedToFolder"), { ms: null });
    } catch (failure) {
      window.alert(failureText(failure, "PDF generation failed"));
    } finally {
      setGenerating(false);
    }
  };

  const typeName =
    type === "superbill"
      ? t("report.superbill")
      : type === "soap"
        ? t("report.soapNote")
        : t("report.clinicalReport");
  const refineLabel = refining
    ? t("report.translating")
    : englishExists
      ? t("report.retranslateBtn")
      : t("report.translateBtn");

  return (
    <div className="mx-auto flex flex-col gap-4 p-6" style={{ maxWidth: "80rem" }} data-testid="reports-page">
      <Toast toast={toast} />
      {saver.dialog}
      {confirming ? (
        <RefineDialog onConfirm={() => void refine()} onCancel={() => setConfirming(false)} />
      ) : null}
      <Link to={visitPath(visit.patient_id, visit.id)} className="text-sm hover:underline lgv-seal-ink">
        ← <bdi>{patient.name}</bdi> · <bdi>{visit.date}</bdi>
      </Link>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-2xl font-(family-name:--font-serif)">
          {t("report.preview")} — {typeName}
        </h1>
        <div className="flex gap-2">
          {type !== "superbill" ? (
            <button
              type="button"
              className="lgv-btn lgv-btn-ghost"
              title={t("report.translateTitle")}
              disabled={refining}
              onClick={() => (englishExists ? setConfirming(true) : void refine())}
            >
              {refineLabel}
            </button>
          ) : null}
          <button type="button" className="lgv-btn lgv-btn-ghost" onClick={() => void saveDraft()}>
            {t("report.saveDraft")}
          </button>
          <button
            type="button"
            className="lgv-btn lgv-btn-primary"
            disabled={generating}
            onClick={() => void exportPdf()}
          >
            {generating ? t("report.generating") : t("report.exportPdf")}
          </button>
        </div>
      </div>
      <NoClinicNote clinicName={clinic?.clinic_name} />
      {warnings.length > 0 ? (
        <div
          data-testid="compliance-warnings"
          className="rounded p-3"
          style={{ background: "rgba(199,123,58,0.1)", border: "1px solid rgba(199,123,58,0.3)" }}
        >
          <div className="font-semibold text-(--status-warn)">
            ⚠ {t("report.complianceWarn")} ({warnings.length})
          </div>
          {warnings.map((w, i) => (
            <div key={i} className="ml-3 text-sm">
              • {w}
            </div>
          ))}
        </div>
      ) : plan ? (
        <div
          className="rounded p-2 text-sm"
          style={{ background: "rgba(91,124,90,0.1)", color: "var(--status-success)" }}
        >
          ✓ {t("report.complianceOk")} — {plan.insurer_name} — {plan.name}
        </div>
      ) : null}
      <div className="grid grid-cols-2 gap-4">
        <div>
          {type === "superbill" ? (
            <SuperbillEditors
              date={visit.date}
              treatmentStart={times.start}
              treatmentEnd={times.end}
              onTimes={(start, end) => setTimes({ start, end })}
              icd10Codes={icd10Codes}
              onIcd10={setIcd10}
              cptCodes={cptCodes}
              onCpt={setCpt}
            />
          ) : (
            <SoapEditors
              texts={
                editingEnglish
                  ? {
                      soapS: english.texts.soapS ?? "",
                      soapO: english.texts.soapO ?? "",
                      soapA: english.texts.soapA ?? "",
                      soapP: english.texts.soapP ?? "",
                    }
                  : base
              }
              english={editingEnglish}
              refinedAt={english.translatedAt}
              onChange={editText}
            />
          )}
        </div>
        <ReportPreview
          type={type}
          visit={visit}
          patient={patient}
          clinic={clinic}
          treatmentStart={times.start}
          treatmentEnd={times.end}
          icd10Codes={icd10Codes}
          cptCodes={cptCodes}
          texts={texts}
        />
      </div>
    </div>
  );
}
