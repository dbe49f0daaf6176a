import type { ReactNode } from "react";
import { Link } from "react-router";
import type { Visit } from "../host";
import { useI18n } from "../i18n";
import { Card } from "../layout";
import {
  findingsLine,
  frameworkName,
  pick,
  prescribedFormula,
  readCpt,
  readDiagnosis,
  readIcd10,
  readSymptoms,
} from "../records";

export interface VisitRecordViewProps {
  visit: Visit;
  /** The patient of the address. The document links name the visit's own patient instead, always. */
  patientId: string;
}

function Labelled({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <span className="lgv-label">{label}</span>
      <div className="text-sm whitespace-pre-wrap">{children}</div>
    </div>
  );
}

/**
 * The document links of a visit. They always name the visit's own patient: a visit shown under another
 * patient's address must never lead to a claim or letter that mixes two patients' records.
 */
export function documentLinks(visit: Pick<Visit, "id" | "patient_id">, hasCodes: boolean) {
  const v = encodeURIComponent(visit.id);
  const p = encodeURIComponent(visit.patient_id);
  return [
    { key: "report.superbill", primary: true, to: `/reports?visitId=${v}&type=superbill` },
    { key: "report.soapNote", primary: false, to: `/reports?visitId=${v}&type=soap` },
    { key: "report.clinicalReport", primary: false, to: `/reports?visitId=${v}&type=clinical` },
    ...(hasCodes
      ? [{ key: "report.exportClaim", primary: false, to: `/claim?visitId=${v}&patientId=${p}` }]
      : []),
    { key: "letter.priorAuth", primary: false, to: `/letters?visitId=${v}&patientId=${p}&type=prior_auth` },
    { key: "letter.appeal", primary: false, to: `/letters?visitId=${v}&patientId=${p}&type=appeal` },
  ];
}

/** One visit's record: intake, stored diagnosis, billing, and the links to its documents. */
export function VisitRecordView({ visit }: VisitRecordViewProps) {
  const { t, locale } = useI18n();
  const diagnosis = readDiagnosis(visit.diagnosis);
  const symptoms = readSymptoms(visit.symptoms);
  const tongue = findingsLine("tongue", visit.tongue, locale);
  const pulse = findingsLine("pulse", visit.pulse, locale);
  const icd = readIcd10(visit.icd10_codes);
  const cpt = readCpt(visit.cpt_codes, "stored");
  const { prescribed, alternatives } = prescribedFormula(diagnosis?.herbal_treatment);
  const formulas = prescribed ? [prescribed, ...alternatives] : [];
  const shown = (n: number) => (Number.isFinite(n) ? n : "");
  const links = diagnosis ? documentLinks(visit, icd.length > 0 && cpt.length > 0) : [];

  return (
    <div className="flex flex-col gap-4" data-testid="visit-record">
      {links.length > 0 && (
        <div className="flex gap-2 flex-wrap" data-testid="visit-documents">
          {links.map((l) => (
            <Link
              key={l.key}
              to={l.to}
              className={`lgv-btn ${l.primary ? "lgv-btn-primary" : "lgv-btn-ghost"}`}
            >
              {t(l.key)}
            </Link>
          ))}
        </div>
      )}
      <Card accent="ink" title={`${t("visit.title")} · ${visit.date}`} data-testid="visit-intake">
        <div className="flex flex-col gap-3">
          {visit.chief_complaint && <Labelled label={t("visit.chief")}>{visit.chief_complaint}</Labelled>}
          {symptoms.length > 0 && (
            <Labelled label={t("visit.symptoms")}>
              <span className="flex flex-wrap gap-1">
                {symptoms.map((s, i) => (
                  <span key={i} className="lgv-chip">
                    {s}
                  </span>
                ))}
              </span>
            </Labelled>
          )}
          {(tongue || pulse) && (
            <div className="grid grid-cols-2 gap-3">
              <div>
                {tongue && (
                  <Labelled label={t("visit.tongue")}>
                    <span data-testid="visit-tongue">{tongue}</span>
                  </Labelled>
                )}
              </div>
              <div>
                {pulse && (
                  <Labelled label={t("visit.pulse")}>
                    <span data-testid="visit-pulse">{pulse}</span>
                  </Labelled>
                )}
              </div>
            </div>
          )}
          {visit.notes && <Labelled label={t("visit.notes")}>{visit.notes}</Labelled>}
        </div>
      </Card>
      {diagnosis && diagnosis.patterns.length > 0 && (
        <Card accent="seal" title={t("visit.diagnosis")} data-testid="visit-patterns">
          <div className="flex flex-col gap-3">
            {diagnosis.patterns.map((p, i) => {
              const english = locale === "en" && !!p.pattern_name_en;
              return (
                <div key={i}>
                  <div className="flex items-center justify-between gap-2">
                    <span className="font-semibold">{english ? p.pattern_name_en : p.pattern_name_cn}</span>
                    <span className="lgv-chip lgv-chip-success">{Math.round(p.confidence * 100)}%</span>
                  </div>
                  <div className="text-xs text-(--text-secondary)">
                    {english ? p.pattern_name_cn : p.pattern_name_en} · {frameworkName(locale, p.framework)}
                  </div>
                  <p className="text-sm whitespace-pre-wrap">
                    {pick(locale, p.explanation_en, p.explanation)}
                  </p>
                </div>
              );
            })}
          </div>
        </Card>
      )}
      {formulas.length > 0 && (
        <Card accent="ink" title={t("visit.herbal")} data-testid="visit-herbal">
          <div className="flex flex-col gap-3">
            {formulas.map((f, i) => {
              const modifications = pick(locale, f.modifications_en, f.modifications);
              return (
                <div
                  key={i}
                  className="flex flex-col gap-1"
                  data-testid={i === 0 ? "visit-formula-prescribed" : "visit-formula-alternative"}
                >
                  {i > 0 && (
                    <span className="lgv-chip self-start lgv-faint">{t("consult.record.alternative")}</span>
                  )}
                  <span className="font-semibold">
                    {locale === "en" && f.formula_name_en
                      ? `${f.formula_name_en} (${f.formula_name_cn})`
                      : f.formula_name_cn}
                  </span>
                  <span className="flex flex-wrap gap-1">
                    {(f.composition ?? []).map((h, j) => (
                      <span key={j} className="lgv-chip">
                        {locale === "en" && h.herb_en ? `${h.herb_en} (${h.herb})` : h.herb} {h.dosage}
                      </span>
                    ))}
                  </span>
                  {modifications && (
                    <div className="text-xs whitespace-pre-wrap">
                      <b>{t("visit.modifications")}:</b> {modifications}
                    </div>
                  )}
                  <p className="text-sm whitespace-pre-wrap">{pick(locale, f.rationale_en, f.rationale)}</p>
                </div>
              );
            })}
          </div>
        </Card>
      )}
      {diagnosis && diagnosis.acupuncture_treatment.length > 0 && (
        <Card accent="gold" title={t("visit.acupuncture")} data-testid="visit-acupuncture">
          <div className="flex flex-wrap gap-1">
            {diagnosis.acupuncture_treatment.map((p, i) => (
              <span key={i} className="lgv-chip" title={pick(locale, p.indication_en, p.indication)}>
                {locale === "en" && p.point_name_en ? p.point_name_en : p.point_name_cn}
                {p.point_code ? ` (${p.point_code})` : ""}
              </span>
            ))}
          </div>
        </Card>
      )}
      {diagnosis && diagnosis.safety_warnings.length > 0 && (
        <Card accent="seal" title={t("diagnosis.safety")} data-testid="visit-safety">
          <div className="flex flex-col gap-1">
            {diagnosis.safety_warnings.map((w, i) => (
              <div key={i} className="text-sm flex items-start gap-2">
                <span
                  className="rounded px-1 text-xs"
                  style={{
                    color: "#fff",
                    background: w.severity === "high" ? "var(--status-danger)" : "var(--status-warn)",
                  }}
                >
                  {w.severity}
                </span>
                <span className="whitespace-pre-wrap">{pick(locale, w.message_en, w.message)}</span>
              </div>
            ))}
          </div>
        </Card>
      )}
      <Card accent="gold" title={t("billing.codes")} data-testid="visit-billing">
        <div className="flex flex-col gap-3">
          <div className="grid grid-cols-3 gap-3">
            {visit.pain_scale_pre != null && (
              <Labelled label={t("consult.painPre")}>{visit.pain_scale_pre}/10</Labelled>
            )}
            {visit.pain_scale_post != null && (
              <Labelled label={t("consult.painPost")}>{visit.pain_scale_post}/10</Labelled>
            )}
            {visit.treatment_start && visit.treatment_end && (
              <Labelled label={t("consult.treatmentStart")}>
                {visit.treatment_start} – {visit.treatment_end}
              </Labelled>
            )}
          </div>
          {icd.length > 0 && (
            <Labelled label={t("billing.icd10")}>
              <span className="flex flex-wrap gap-1">
                {icd.map((c, i) => (
                  <span key={i} className="lgv-chip font-mono">
                    {c.code} — {c.description}
                  </span>
                ))}
              </span>
            </Labelled>
          )}
          {cpt.length > 0 && (
            <Labelled label={t("billing.cpt")}>
              <span className="flex flex-wrap gap-1">
                {cpt.map((c, i) => (
                  <span key={i} className="lgv-chip font-mono">
                    {c.code} ×{shown(c.units)} (${shown(c.fee)})
                  </span>
                ))}
              </span>
            </Labelled>
          )}
        </div>
      </Card>
    </div>
  );
}
