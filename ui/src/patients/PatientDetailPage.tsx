import { useEffect, useRef, useState } from "react";
import { Link, useSearchParams } from "react-router";
import {
  getActivePlan,
  getPatient,
  listPlanSessions,
  listVisits,
  updatePatient,
  type Patient,
  type PlanSession,
  type TreatmentPlan,
  type Visit,
} from "../host";
import { useI18n } from "../i18n";
import { Card, useBreadcrumb, usePatientDirectory, type BreadcrumbItem } from "../layout";
import { KnowledgeDetailModal } from "../knowledge";
import { toDateKey } from "../lib/dates";
import { failureText } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";
import { DaySessionManager, PlanCalendar, type DetailKind } from "../plans";
import { HistoryCard } from "./HistoryCard";
import { useInsurers, usePlansOf } from "./insurers";
import { PatientForm } from "./PatientForm";
import { PlanCard } from "./PlanCard";
import { PlanEditDialog } from "./PlanEditDialog";
import { ProfileCard } from "./ProfileCard";
import type { PatientRecord } from "./rules";
import { VisitTimeline } from "./VisitTimeline";
import { Notice } from "../ui";

interface Detail {
  patient: Patient;
  visits: Visit[];
  plan: TreatmentPlan | null;
  sessions: PlanSession[];
  sessionsError: string;
}

async function loadDetail(id: string): Promise<Detail | null> {
  if (!id) return null;
  const [patient, visits, plan] = await Promise.all([getPatient(id), listVisits(id), getActivePlan(id)]);
  if (!patient) return null;
  let sessions: PlanSession[] = [];
  let sessionsError = "";
  if (plan) {
    try {
      sessions = await listPlanSessions(plan.id);
    } catch (e) {
      sessionsError = failureText(e, "Error");
    }
  }
  return { patient, visits, plan, sessions, sessionsError };
}

/** One patient: profile, visits, the active plan with its calendar, and the history summary. */
export function PatientDetailPage() {
  const { t } = useI18n();
  const [params] = useSearchParams();
  const id = params.get("id") ?? "";
  const loaded = useLoad(() => loadDetail(id), [id]);
  // The sidebar's shared list of patients and upcoming sessions, told after every change made here.
  // The patient changed here is put in place and sessions load again; the whole list is never reloaded.
  const { patientChanged, sessionsChanged } = usePatientDirectory(0);

  const [patient, setPatient] = useState<Patient | null>(null);
  const [plan, setPlan] = useState<TreatmentPlan | null>(null);
  const [sessions, setSessions] = useState<PlanSession[]>([]);
  const [visits, setVisits] = useState<Visit[]>([]);
  const [error, setError] = useState("");
  const [editingProfile, setEditingProfile] = useState(false);
  const [day, setDay] = useState<string | null>(null);
  const [reference, setReference] = useState<{ kind: DetailKind; name: string } | null>(null);
  const [editingPlan, setEditingPlan] = useState(false);

  // Insurer and plan choice of the plan dialog; the stored plan id waits for its own insurer's plan list
  // (not the empty one shown while that list loads), whichever reply comes first.
  const insurers = useInsurers();
  const [insurerId, setInsurerId] = useState("");
  const [insurancePlanId, setInsurancePlanId] = useState("");
  const pendingPlan = useRef<{ insurer: string; plan: string } | null>(null);
  const { plans: insurancePlans, settledFor } = usePlansOf(insurerId);
  useEffect(() => {
    const pending = pendingPlan.current;
    if (!pending || settledFor !== pending.insurer) return;
    pendingPlan.current = null;
    setInsurancePlanId(pending.plan);
  }, [settledFor]);

  const detail = loaded.data ?? null;
  useEffect(() => {
    if (loaded.status !== "ready" || !detail) return;
    setPatient(detail.patient);
    setVisits(detail.visits);
    setPlan(detail.plan);
    setSessions(detail.sessions);
    setError(detail.sessionsError);
    const storedInsurer = detail.patient.insurance_id ?? "";
    const storedPlan = detail.patient.insurance_plan_id ?? "";
    setInsurerId(storedInsurer);
    if (storedInsurer === "") {
      pendingPlan.current = null;
      setInsurancePlanId("");
    } else if (storedInsurer === settledFor) {
      // The stored insurer's list is already here: nothing to wait for.
      pendingPlan.current = null;
      setInsurancePlanId(storedPlan);
    } else {
      pendingPlan.current = { insurer: storedInsurer, plan: storedPlan };
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- runs once per finished load
  }, [loaded.status, detail]);

  const trail: BreadcrumbItem[] = [{ label: t("nav.patients"), to: "/patients" }];
  // A reload after a change keeps the page on screen; another patient's address waits for its own load.
  const current = patient !== null && patient.id === id ? patient : null;
  if (current && loaded.status !== "failed") trail.push({ label: current.name });
  useBreadcrumb(trail);

  const settledEmpty = loaded.status === "failed" || (loaded.status === "ready" && !detail);
  if (settledEmpty)
    return (
      <div className="p-6 flex flex-col gap-3 items-start" data-testid="patient-not-found">
        <p>{t("patient.notFound")}</p>
        {loaded.status === "failed" && (
          <p role="alert" className="text-sm text-(--status-danger)">
            {failureText(loaded.error)}
          </p>
        )}
        <Link to="/patients" className="lgv-btn lgv-btn-ghost">
          {t("patient.backToList")}
        </Link>
      </div>
    );
  if (!current) return <div className="p-6">{t("common.loading")}</div>;

  const today = toDateKey(new Date());
  const reloadSessions = async () => {
    if (!plan) return;
    sessionsChanged();
    try {
      setSessions(await listPlanSessions(plan.id));
    } catch (e) {
      setError(failureText(e, "Error"));
    }
  };
  const saveProfile = async (record: PatientRecord) => {
    try {
      await updatePatient(id, record);
    } catch (e) {
      setError(failureText(e, "Error"));
      throw e;
    }
    setEditingProfile(false);
    setError("");
    const fresh = await getPatient(id).catch(() => null);
    if (fresh) patientChanged(fresh);
    loaded.reload();
  };

  return (
    <div className="p-6 flex flex-col gap-4" data-testid="patient-detail-page">
      {error && (
        <Notice tone="danger" className="p-2">
          {error}
        </Notice>
      )}
      <ProfileCard patient={current} inTreatment={plan !== null} onEdit={() => setEditingProfile(true)} />
      <div className="grid grid-cols-12 gap-4 items-start">
        <div className="col-span-3">
          <Card accent="gold" title={t("detail.card.timeline")}>
            <VisitTimeline
              patientId={id}
              visits={visits}
              onVisitDeleted={() => {
                sessionsChanged();
                loaded.reload();
              }}
            />
          </Card>
        </div>
        <div className="col-span-6 flex flex-col gap-4">
          <PlanCard
            patientId={id}
            plan={plan}
            sessions={sessions}
            today={today}
            onEdit={() => setEditingPlan(true)}
            onShowDetail={(kind, name) => setReference({ kind, name })}
          />
          {plan && (
            <Card title={t("detail.card.calendar")} data-testid="calendar-card">
              <PlanCalendar
                key={plan.id}
                sessions={sessions}
                startedOn={plan.started_on}
                endsOn={plan.ends_on}
                onDayClick={(key) => setDay(key)}
              />
              <p style={{ fontSize: 11, color: "var(--text-muted)" }} className="mt-2">
                {t("detail.calendarHintManage")}
              </p>
            </Card>
          )}
        </div>
        <div className="col-span-3">
          <HistoryCard visits={visits} />
        </div>
      </div>
      {editingProfile && (
        <PatientForm
          mode="edit"
          patient={current}
          onSave={saveProfile}
          onClose={() => setEditingProfile(false)}
        />
      )}
      {day !== null && plan && (
        <DaySessionManager
          dateKey={day}
          sessions={sessions.filter((s) => s.scheduled_date === day)}
          planId={plan.id}
          patientId={id}
          hasFormula={Boolean(plan.formula_json)}
          onClose={() => setDay(null)}
          onChanged={reloadSessions}
        />
      )}
      {editingPlan && plan && (
        <PlanEditDialog
          plan={plan}
          sessions={sessions}
          patientId={id}
          insurers={insurers}
          insurancePlans={insurancePlans}
          insurerId={insurerId}
          insurancePlanId={insurancePlanId}
          onInsurerChange={(value) => {
            pendingPlan.current = null;
            setInsurancePlanId("");
            setInsurerId(value);
          }}
          onInsurancePlanChange={setInsurancePlanId}
          onShowDetail={(kind, name) => setReference({ kind, name })}
          onPlan={(p) => {
            setPlan(p);
            sessionsChanged();
          }}
          onPatient={(p) => {
            if (p) {
              setPatient(p);
              patientChanged(p);
            }
          }}
          onSessions={setSessions}
          onClose={() => setEditingPlan(false)}
        />
      )}
      {reference && (
        <KnowledgeDetailModal
          kind={reference.kind}
          name={reference.name}
          onClose={() => setReference(null)}
        />
      )}
    </div>
  );
}
