import { useEffect, useMemo, useRef, useState } from "react";
import { useParams, useSearchParams } from "react-router";
import { api } from "../api";
import { createVisit, getPatient, listVisits, saveDiagnosisToVisit, type Visit } from "../host";
import { useI18n } from "../i18n";
import { lengthTooLong } from "../lib/sessionDefaults";
import { Avatar, useBreadcrumb } from "../layout";
import { Notice } from "../ui";
import { useInsurers, usePlans } from "../patients";
import { localDateKey } from "../lib/dates";
import { patientPath } from "../lib/paths";
import { useLoad } from "../lib/useLoad";
import { ComplaintStep } from "./ComplaintStep";
import { HistoryStep } from "./HistoryStep";
import { STEP_GLYPHS, STEP_KEYS } from "./labels";
import { PulseStep } from "./PulseStep";
import {
  buildDiagnosisRequest,
  buildVisitCreate,
  diagnosisErrorText,
  effectiveTime,
  slotLength,
  prefillFromVisit,
  priorDiagnosisText,
} from "./rules";
import { SlotBar } from "./SlotBar";
import { SummaryRows } from "./SummaryRows";
import { SymptomsStep } from "./SymptomsStep";
import { TongueStep } from "./TongueStep";
import { DIAGNOSIS_EVENT, type DiagnosisEventDetail, type DiagnosisResult } from "./types";
import { intakeValues, useIntake } from "./useIntake";

/** The consultation of /consultation and /patients/:patientId/visits/new; a new patient starts afresh. */
export function ConsultationPage() {
  const { patientId } = useParams();
  const [query] = useSearchParams();
  const id = patientId || query.get("patient_id") || null;
  return <Consultation key={id ?? ""} patientId={id} />;
}

function Consultation({ patientId }: { patientId: string | null }) {
  const { t, locale } = useI18n();

  // The patient first, then the patient's visits: the newest one prefills the intake.
  const patientLoad = useLoad(() => (patientId ? getPatient(patientId) : Promise.resolve(null)), [patientId]);
  const patient = patientLoad.data ?? null;
  const patientLoading = patientId !== null && patientLoad.status === "loading";
  const visitsLoad = useLoad<Visit[] | null>(
    () => (patientId && patientLoad.status === "ready" ? listVisits(patientId) : Promise.resolve(null)),
    [patientId, patientLoad.status],
  );
  const prior = visitsLoad.data?.[0] ?? null;

  const [intake, edit] = useIntake();
  const {
    date,
    time,
    lengthText,
    pain,
    insurerId,
    planId,
    complaint,
    symptoms,
    tongue,
    zones,
    slider,
    photo,
  } = intake;
  const { pulse, hand, positions, duration, past, pregnant } = intake;
  const insurers = useInsurers();
  const plans = usePlans(insurerId);

  const [showPrior, setShowPrior] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [result, setResult] = useState<DiagnosisResult | null>(null);
  const [error, setError] = useState("");
  const [saved, setSaved] = useState(false);
  const [step, setStep] = useState(0);
  const [visitId, setVisitId] = useState<string | null>(null);
  const errorBox = useRef<HTMLDivElement | null>(null);

  // The prefill is a convenience: a failure keeps what was set so far.
  useEffect(() => {
    if (prior) edit.prefill(prefillFromVisit(prior));
  }, [prior, edit]);

  // A failure shows where the submit button is; bring it into view when it appears.
  useEffect(() => {
    if (error) errorBox.current?.scrollIntoView?.({ block: "nearest" });
  }, [error]);

  useBreadcrumb(
    patient
      ? [
          { label: t("nav.patients"), to: "/patients" },
          { label: patient.name, to: patientPath(patient.id) },
          { label: t("detail.newVisit").replace(/^\+ /, "") },
        ]
      : [{ label: t("nav.patients") }],
  );

  // The tongue photo's local preview is released when replaced, removed, or when the page closes.
  useEffect(() => {
    if (!photo) return;
    return () => URL.revokeObjectURL(photo.preview);
  }, [photo]);

  const durationMin = slotLength(lengthText);
  const visitTime = effectiveTime(time);

  useEffect(() => {
    const detail: DiagnosisEventDetail = {
      result,
      saved,
      patient,
      visitId,
      visitTime,
      visitDurationMin: durationMin,
    };
    window.dispatchEvent(new CustomEvent(DIAGNOSIS_EVENT, { detail }));
  }, [result, saved, patient, visitId, visitTime, durationMin]);

  const submit = async () => {
    if (submitting) return;
    if (lengthTooLong(durationMin)) return setError(t("schedule.lengthTooLong"));
    setSubmitting(true);
    setError("");
    setResult(null);
    setSaved(false);
    // A new result must never be confirmed into the visit of an earlier submission.
    setVisitId(null);
    try {
      const values = intakeValues(intake);
      const reply = await api.diagnose<DiagnosisResult>(
        buildDiagnosisRequest(values, patient, localDateKey()),
      );
      setResult(reply);
      if (patient) {
        const visit = await createVisit(
          buildVisitCreate(patient.id, { date, time, durationMin }, values, pain, insurerId, planId),
        );
        await saveDiagnosisToVisit(visit.id, JSON.stringify(reply));
        setVisitId(visit.id);
        setSaved(true);
      }
    } catch (err) {
      setError(diagnosisErrorText(err, t("consult.aiError")));
    } finally {
      setSubmitting(false);
    }
  };

  const priorText = useMemo(
    () => (prior?.diagnosis ? priorDiagnosisText(prior.diagnosis, locale) : ""),
    [prior, locale],
  );

  const canSubmit = complaint.trim() !== "" && !(patientId !== null && patientLoading);
  const next = () => setStep((s) => Math.min(s + 1, 4));
  const back = () => setStep((s) => Math.max(s - 1, 0));

  return (
    <div className="max-w-3xl mx-auto p-6 flex flex-col gap-4" data-testid="consultation-page">
      {patient && (
        <div className="lgv-card p-3 flex items-center gap-3" data-testid="consult-patient">
          <Avatar gender={patient.gender ?? ""} name={patient.name} size={36} />
          <div className="flex flex-col">
            <div className="flex items-center gap-2">
              <bdi className="font-bold">{patient.name}</bdi>
              {patient.constitution && <span className="lgv-chip">{patient.constitution}</span>}
            </div>
            {patient.allergies && (
              <span className="text-xs text-(--status-danger)">
                {t("patient.field.allergy")}: {patient.allergies}
              </span>
            )}
          </div>
        </div>
      )}

      <SlotBar
        date={date}
        onDate={(v) => edit.set("date", v)}
        time={time}
        onTime={edit.time}
        lengthText={lengthText}
        onLength={edit.length}
        insurers={insurers}
        insurerId={insurerId}
        onInsurer={edit.insurer}
        plans={plans}
        planId={planId}
        onPlan={(v) => edit.set("planId", v)}
      />

      {intake.prefilled && prior && (
        <div
          className="rounded p-2 text-sm flex items-center justify-between"
          style={{ background: "var(--status-warn-bg)", color: "var(--status-warn)" }}
          data-testid="prefill-banner"
        >
          <span>ℹ {t("consult.prefill.banner", { date: prior.date })}</span>
          <button type="button" className="underline" onClick={() => setShowPrior((s) => !s)}>
            {showPrior ? t("consult.prefill.hidePrior") : t("consult.prefill.showPrior")}
          </button>
        </div>
      )}
      {showPrior && prior?.diagnosis && (
        <details open className="lgv-card p-3 text-sm">
          <summary>{t("screen.priorDiagnosis")}</summary>
          <pre className="whitespace-pre-wrap text-xs mt-2">{priorText}</pre>
        </details>
      )}

      <div className="grid grid-cols-5 gap-1" role="tablist">
        {STEP_KEYS.map((key, i) => {
          const style =
            i === step
              ? { background: "var(--accent-ink)", color: "var(--text-on-dark)", fontWeight: 600 }
              : i < step
                ? { background: "var(--status-success-bg)", color: "var(--status-success)" }
                : { background: "var(--bg-card)", color: "var(--text-primary)" };
          return (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={i === step}
              className="rounded px-2 py-2 text-sm border"
              style={{ ...style, borderColor: "var(--border-hairline)" }}
              onClick={() => setStep(i)}
              data-testid={`step-tab-${i}`}
            >
              <span className="font-(family-name:--font-serif)">{STEP_GLYPHS[i]}</span> {t(key)}
            </button>
          );
        })}
      </div>

      <div className="lgv-card p-4 flex flex-col gap-3" data-testid={`step-${step}`}>
        <h3 className="font-semibold font-(family-name:--font-serif)">
          {STEP_GLYPHS[step]} {t(STEP_KEYS[step] ?? STEP_KEYS[0])}
        </h3>
        {step === 0 && (
          <ComplaintStep
            complaint={complaint}
            onComplaint={edit.complaint}
            pain={pain}
            onPain={(v) => edit.set("pain", v)}
            onNext={next}
          />
        )}
        {step === 1 && (
          <SymptomsStep symptoms={symptoms} onSymptoms={edit.symptoms} onBack={back} onNext={next} />
        )}
        {step === 2 && (
          <TongueStep
            tongue={tongue}
            onTongue={edit.tongue}
            zones={zones}
            onToggleZone={edit.zone}
            slider={slider}
            onSlider={edit.slider}
            photo={photo}
            onPhoto={(file) =>
              edit.set("photo", file ? { name: file.name, preview: URL.createObjectURL(file) } : null)
            }
            onBack={back}
            onNext={next}
          />
        )}
        {step === 3 && (
          <PulseStep
            pulse={pulse}
            onRate={edit.rate}
            onToggleQuality={edit.quality}
            hand={hand}
            onHand={(v) => edit.set("hand", v)}
            positions={positions}
            onPosition={edit.position}
            onBack={back}
            onNext={next}
          />
        )}
        {step === 4 && (
          <HistoryStep
            duration={duration}
            onDuration={(v) => edit.set("duration", v)}
            past={past}
            onPast={(v) => edit.set("past", v)}
            pregnant={pregnant}
            onPregnant={(v) => edit.set("pregnant", v)}
            onBack={back}
            onSubmit={() => void submit()}
            submitting={submitting}
            canSubmit={canSubmit}
          />
        )}
        {error && (
          <Notice
            tone="danger"
            ref={errorBox}
            className="lgv-text"
            style={{ borderLeft: "4px solid var(--status-danger)" }}
            data-testid="consult-error"
          >
            {error}
          </Notice>
        )}
      </div>

      <SummaryRows step={step} complaint={complaint} symptoms={symptoms} tongue={tongue} pulse={pulse} />
    </div>
  );
}
