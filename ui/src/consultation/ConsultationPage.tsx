import { useEffect, useMemo, useRef, useState } from "react";
import { useParams, useSearchParams } from "react-router";
import { api } from "../api";
import { createVisit, getPatient, listVisits, saveDiagnosisToVisit, type Patient, type Visit } from "../host";
import { useI18n } from "../i18n";
import { Avatar, useBreadcrumb } from "../layout";
import { useInsurers, usePlans } from "../patients";
import { localDateKey } from "../lib/dates";
import { ComplaintStep } from "./ComplaintStep";
import { HistoryStep } from "./HistoryStep";
import { SERIF } from "../theme/fonts";
import { STEP_GLYPHS, STEP_KEYS } from "./labels";
import { PulseStep } from "./PulseStep";
import {
  buildDiagnosisRequest,
  buildVisitCreate,
  DEFAULT_LENGTH,
  DEFAULT_TIME,
  diagnosisErrorText,
  effectiveTime,
  emptyPositions,
  emptyZones,
  lengthFromInput,
  MOISTURE_START,
  moistureFromSlider,
  prefillFromVisit,
  priorDiagnosisText,
  togglePulseQuality,
  type IntakeValues,
} from "./rules";
import { SlotBar } from "./SlotBar";
import { SummaryRows } from "./SummaryRows";
import { SymptomsStep } from "./SymptomsStep";
import { TongueStep } from "./TongueStep";
import {
  DIAGNOSIS_EVENT,
  type DiagnosisEventDetail,
  type DiagnosisResult,
  type Hand,
  type PulseSelection,
  type TongueSelection,
  type ZoneKey,
} from "./types";

/** The consultation of /consultation and /patients/:patientId/visits/new; a new patient starts afresh. */
export function ConsultationPage() {
  const { patientId } = useParams();
  const [query] = useSearchParams();
  const id = patientId || query.get("patient_id") || null;
  return <Consultation key={id ?? ""} patientId={id} />;
}

type Touchable = "complaint" | "symptoms" | "color" | "coating" | "shape" | "moisture" | "rate" | "quality" | "time" | "length";

function Consultation({ patientId }: { patientId: string | null }) {
  const { t, locale } = useI18n();

  const [patient, setPatient] = useState<Patient | null>(null);
  const [patientLoading, setPatientLoading] = useState(patientId !== null);
  const [prior, setPrior] = useState<Visit | null>(null);
  const [prefilled, setPrefilled] = useState(false);
  const [showPrior, setShowPrior] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [result, setResult] = useState<DiagnosisResult | null>(null);
  const [error, setError] = useState("");
  const [saved, setSaved] = useState(false);
  const [step, setStep] = useState(0);
  const [visitId, setVisitId] = useState<string | null>(null);

  const [date, setDate] = useState(() => localDateKey());
  const [time, setTime] = useState(DEFAULT_TIME);
  const [lengthText, setLengthText] = useState(String(DEFAULT_LENGTH));
  const [pain, setPain] = useState<number | null>(null);
  const insurers = useInsurers();
  const [insurerId, setInsurerId] = useState("");
  const plans = usePlans(insurerId);
  const [planId, setPlanId] = useState("");

  const [complaint, setComplaint] = useState("");
  const [symptoms, setSymptoms] = useState<string[]>([]);
  const [tongue, setTongue] = useState<TongueSelection>({ color: "", coating: "", shape: "", moisture: moistureFromSlider(MOISTURE_START) });
  const [zones, setZones] = useState(emptyZones);
  const [slider, setSlider] = useState(MOISTURE_START);
  const [photo, setPhoto] = useState<{ name: string; preview: string } | null>(null);
  const [pulse, setPulse] = useState<PulseSelection>({ rate: "", quality: "" });
  const [hand, setHand] = useState<Hand>("left");
  const [positions, setPositions] = useState(emptyPositions);
  const [duration, setDuration] = useState("");
  const [past, setPast] = useState("");
  const [pregnant, setPregnant] = useState(false);

  // Fields the practitioner has edited; a prefill that answers late leaves them alone.
  const touched = useRef(new Set<Touchable>());
  const touch = (field: Touchable) => touched.current.add(field);

  useBreadcrumb(
    patient
      ? [
          { label: t("nav.patients"), to: "/patients" },
          { label: patient.name, to: `/patients/detail?id=${encodeURIComponent(patient.id)}` },
          { label: t("detail.newVisit").replace(/^\+ /, "") },
        ]
      : [{ label: t("nav.patients") }],
  );

  useEffect(() => {
    if (!patientId) return;
    let current = true;
    (async () => {
      try {
        const found = await getPatient(patientId);
        if (!current) return;
        setPatient(found);
        setPatientLoading(false);
        const visits = await listVisits(patientId);
        const last = visits[0];
        if (!current || !last) return;
        setPrior(last);
        const p = prefillFromVisit(last);
        const free = (field: Touchable) => !touched.current.has(field);
        if (p.time !== undefined && free("time")) setTime(p.time);
        if (p.durationMin !== undefined && free("length")) setLengthText(String(p.durationMin));
        if (p.chiefComplaint !== undefined && free("complaint")) setComplaint(p.chiefComplaint);
        if (p.symptoms !== undefined && free("symptoms")) setSymptoms(p.symptoms);
        if (p.tongue) {
          const tg = p.tongue;
          setTongue((cur) => ({
            color: free("color") ? tg.color : cur.color,
            coating: free("coating") ? tg.coating : cur.coating,
            shape: free("shape") ? tg.shape : cur.shape,
            moisture: free("moisture") ? tg.moisture : cur.moisture,
          }));
          if (p.slider !== undefined && free("moisture")) setSlider(p.slider);
        }
        if (p.pulse) {
          const pl = p.pulse;
          setPulse((cur) => ({ rate: free("rate") ? pl.rate : cur.rate, quality: free("quality") ? pl.quality : cur.quality }));
        }
        setPrefilled(true);
      } catch {
        // The prefill is a convenience: a failure keeps what was set so far.
      } finally {
        if (current) setPatientLoading(false);
      }
    })();
    return () => {
      current = false;
    };
  }, [patientId]);

  // The tongue photo's local preview is released when replaced, removed, or when the page closes.
  useEffect(() => {
    if (!photo) return;
    return () => URL.revokeObjectURL(photo.preview);
  }, [photo]);

  const durationMin = lengthFromInput(lengthText);
  const visitTime = effectiveTime(time);

  useEffect(() => {
    const detail: DiagnosisEventDetail = { result, saved, patient, visitId, visitTime, visitDurationMin: durationMin };
    window.dispatchEvent(new CustomEvent(DIAGNOSIS_EVENT, { detail }));
  }, [result, saved, patient, visitId, visitTime, durationMin]);

  const intake = (): IntakeValues => ({
    chiefComplaint: complaint,
    symptoms,
    tongue,
    zones,
    hasPhoto: photo !== null,
    pulse,
    positions,
    duration,
    pastHistory: past,
    pregnant,
  });

  const submit = async () => {
    if (submitting) return;
    setSubmitting(true);
    setError("");
    setResult(null);
    setSaved(false);
    // A new result must never be confirmed into the visit of an earlier submission.
    setVisitId(null);
    try {
      const values = intake();
      const reply = await api.diagnose<DiagnosisResult>(buildDiagnosisRequest(values, patient, localDateKey()));
      setResult(reply);
      if (patient) {
        const visit = await createVisit(buildVisitCreate(patient.id, { date, time, durationMin }, values, pain, insurerId, planId));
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
              <span className="font-bold">{patient.name}</span>
              {patient.constitution && <span className="lgv-chip">{patient.constitution}</span>}
            </div>
            {patient.allergies && (
              <span className="text-xs" style={{ color: "var(--status-danger)" }}>
                {t("patient.field.allergy")}: {patient.allergies}
              </span>
            )}
          </div>
        </div>
      )}

      <SlotBar
        date={date}
        onDate={setDate}
        time={time}
        onTime={(v) => {
          touch("time");
          setTime(v);
        }}
        lengthText={lengthText}
        onLength={(v) => {
          touch("length");
          setLengthText(v);
        }}
        onLengthBlur={() => setLengthText(String(lengthFromInput(lengthText)))}
        insurers={insurers}
        insurerId={insurerId}
        onInsurer={(v) => {
          setInsurerId(v);
          setPlanId("");
        }}
        plans={plans}
        planId={planId}
        onPlan={setPlanId}
      />

      {prefilled && prior && (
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
          <summary>Prior diagnosis</summary>
          <pre className="whitespace-pre-wrap text-xs mt-2">{priorText}</pre>
        </details>
      )}

      <div className="grid grid-cols-5 gap-1" role="tablist">
        {STEP_KEYS.map((key, i) => {
          const style =
            i === step
              ? { background: "var(--accent-ink)", color: "#faf6ee", fontWeight: 600 }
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
              <span style={{ fontFamily: SERIF }}>{STEP_GLYPHS[i]}</span> {t(key)}
            </button>
          );
        })}
      </div>

      <div className="lgv-card p-4 flex flex-col gap-3" data-testid={`step-${step}`}>
        <h3 className="font-semibold" style={{ fontFamily: SERIF }}>
          {STEP_GLYPHS[step]} {t(STEP_KEYS[step] ?? STEP_KEYS[0])}
        </h3>
        {step === 0 && (
          <ComplaintStep
            complaint={complaint}
            onComplaint={(v) => {
              touch("complaint");
              setComplaint(v);
            }}
            pain={pain}
            onPain={setPain}
            onNext={next}
          />
        )}
        {step === 1 && (
          <SymptomsStep
            symptoms={symptoms}
            onSymptoms={(v) => {
              touch("symptoms");
              setSymptoms(v);
            }}
            onBack={back}
            onNext={next}
          />
        )}
        {step === 2 && (
          <TongueStep
            tongue={tongue}
            onTongue={(key, value) => {
              touch(key);
              setTongue((cur) => ({ ...cur, [key]: value }));
            }}
            zones={zones}
            onToggleZone={(zone: ZoneKey) => setZones((z) => ({ ...z, [zone]: z[zone] === "abnormal" ? "" : "abnormal" }))}
            slider={slider}
            onSlider={(v) => {
              touch("moisture");
              setSlider(v);
              setTongue((cur) => ({ ...cur, moisture: moistureFromSlider(v) }));
            }}
            photo={photo}
            onPhoto={(file) => setPhoto(file ? { name: file.name, preview: URL.createObjectURL(file) } : null)}
            onBack={back}
            onNext={next}
          />
        )}
        {step === 3 && (
          <PulseStep
            pulse={pulse}
            onRate={(v) => {
              touch("rate");
              setPulse((cur) => ({ ...cur, rate: v }));
            }}
            onToggleQuality={(v) => {
              touch("quality");
              setPulse((cur) => ({ ...cur, quality: togglePulseQuality(cur.quality, v) }));
            }}
            hand={hand}
            onHand={setHand}
            positions={positions}
            onPosition={(key, value) => setPositions((cur) => ({ ...cur, [key]: value }))}
            onBack={back}
            onNext={next}
          />
        )}
        {step === 4 && (
          <HistoryStep
            duration={duration}
            onDuration={setDuration}
            past={past}
            onPast={setPast}
            pregnant={pregnant}
            onPregnant={setPregnant}
            onBack={back}
            onSubmit={() => void submit()}
            submitting={submitting}
            canSubmit={canSubmit}
          />
        )}
      </div>

      <SummaryRows step={step} complaint={complaint} symptoms={symptoms} tongue={tongue} pulse={pulse} />

      {error && (
        <div
          className="rounded p-3 text-sm"
          style={{ background: "var(--status-danger-bg)", color: "var(--status-danger)", borderLeft: "4px solid var(--status-danger)" }}
          role="alert"
          data-testid="consult-error"
        >
          {error}
        </div>
      )}
    </div>
  );
}
