import { useState } from "react";
import { useI18n } from "../i18n";
import {
  addHerb,
  addPoint,
  newFormula,
  removeHerb,
  removePoint,
  retentionFromInput,
  setFormulaField,
  setHerbField,
  setPointField,
  setProtocolNotes,
} from "./edits";
import type { DetailKind, Laterality, PlanAcupoints, PlanFormula, Technique } from "./types";

interface Props {
  formula: PlanFormula | null | undefined;
  acupoints: PlanAcupoints | null | undefined;
  onFormulaChange: (formula: PlanFormula | null) => void;
  onAcupointsChange: (acupoints: PlanAcupoints) => void;
  onShowDetail?: (kind: DetailKind, name: string) => void;
}

const LATERALITIES: { value: Laterality; key: string }[] = [
  { value: "left", key: "screen.lateralityLeft" },
  { value: "right", key: "screen.lateralityRight" },
  { value: "bilateral", key: "screen.lateralityBilateral" },
];

const TECHNIQUES: { value: Technique; key: string }[] = [
  { value: "needle", key: "screen.techniqueNeedle" },
  { value: "moxa", key: "screen.techniqueMoxa" },
  { value: "cupping", key: "screen.techniqueCupping" },
  { value: "electro", key: "screen.techniqueElectro" },
  { value: "pressure", key: "screen.techniquePressure" },
];

function InfoButton({ title, onClick }: { title: string; onClick: () => void }) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      className="shrink-0 px-1 text-sm lgv-seal-ink"
      onClick={onClick}
    >
      ⓘ
    </button>
  );
}

function RemoveButton({ title, onClick }: { title: string; onClick: () => void }) {
  return (
    <button type="button" title={title} aria-label={title} className="px-1" onClick={onClick}>
      ✕
    </button>
  );
}

/** Edits a plan's acupoint prescription and optional herbal formula; every change goes to the caller. */
export function PlanContentEditor({
  formula,
  acupoints,
  onFormulaChange,
  onAcupointsChange,
  onShowDetail,
}: Props) {
  const { t } = useI18n();
  // Whether the herbal section is open is decided once, when the editor first shows.
  const [herbalOpen, setHerbalOpen] = useState(() => formula != null);
  const points = acupoints?.points ?? [];
  const herbs = formula?.herbs ?? [];

  return (
    <div className="flex flex-col gap-3 text-sm" data-testid="plan-content-editor">
      <div className="lgv-card p-3 flex flex-col gap-2" data-testid="plan-acupoints">
        <div className="flex items-center justify-between">
          <h4 className="text-sm font-semibold font-(family-name:--font-serif)">{t("planEdit.acuPlan")}</h4>
          <button
            type="button"
            className="lgv-btn lgv-btn-ghost text-xs"
            onClick={() => onAcupointsChange(addPoint(acupoints))}
          >
            + {t("planEdit.addPoint")}
          </button>
        </div>
        {points.length === 0 ? (
          <p className="text-(--text-muted)">{t("planEdit.noPoints")}</p>
        ) : (
          <>
            {points.map((point, i) => {
              const doc = acupoints as PlanAcupoints;
              const set = (key: string, value: unknown) =>
                onAcupointsChange(setPointField(doc, i, key, value));
              return (
                <div
                  key={i}
                  className="flex flex-col gap-1 border-b pb-2 border-(--border-hairline)"
                  data-testid="plan-point"
                >
                  <div className="flex items-center gap-1">
                    <input
                      className="lgv-input"
                      placeholder={t("planEdit.pointName")}
                      aria-label={t("planEdit.pointName")}
                      value={point.name ?? ""}
                      onChange={(e) => set("name", e.target.value)}
                    />
                    {onShowDetail && point.name && (
                      <InfoButton
                        title={t("screen.viewDetails")}
                        onClick={() => onShowDetail("acupoint", point.name)}
                      />
                    )}
                    <input
                      className="lgv-input"
                      style={{ width: 70 }}
                      placeholder={t("screen.pointPlaceholder")}
                      aria-label={t("detail.code")}
                      value={point.code ?? ""}
                      onChange={(e) => set("code", e.target.value)}
                    />
                    <RemoveButton
                      title={t("common.delete")}
                      onClick={() => onAcupointsChange(removePoint(doc, i))}
                    />
                  </div>
                  <div className="flex items-center gap-2 flex-wrap">
                    <div className="flex rounded overflow-hidden border border-(--border-hairline)">
                      {LATERALITIES.map((l) => {
                        const selected = point.laterality === l.value;
                        return (
                          <button
                            key={l.value}
                            type="button"
                            className="px-2 py-1 text-xs"
                            aria-pressed={selected}
                            style={
                              selected
                                ? { background: "var(--accent-seal)", color: "var(--text-on-dark)" }
                                : undefined
                            }
                            onClick={() => set("laterality", l.value)}
                          >
                            {t(l.key)}
                          </button>
                        );
                      })}
                    </div>
                    <select
                      className="lgv-input"
                      style={{ width: "auto" }}
                      value={point.technique || "needle"}
                      aria-label={t("detail.needlingMethod")}
                      onChange={(e) => set("technique", e.target.value)}
                    >
                      {TECHNIQUES.map((tq) => (
                        <option key={tq.value} value={tq.value}>
                          {t(tq.key)}
                        </option>
                      ))}
                    </select>
                    <input
                      type="number"
                      className="lgv-input"
                      style={{ width: 70 }}
                      placeholder={t("planEdit.retention")}
                      aria-label={`${t("planEdit.retention")} (${t("planEdit.min")})`}
                      value={point.retention_min ?? ""}
                      onChange={(e) => set("retention_min", retentionFromInput(e.target.value))}
                    />
                    <span className="text-(--text-secondary)">{t("planEdit.min")}</span>
                  </div>
                  <input
                    className="lgv-input"
                    placeholder={t("planEdit.actionPlaceholder")}
                    aria-label={t("planEdit.actionPlaceholder")}
                    value={point.action ?? ""}
                    onChange={(e) => set("action", e.target.value)}
                  />
                </div>
              );
            })}
            <textarea
              className="lgv-input"
              rows={2}
              placeholder={t("planEdit.protocolPlaceholder")}
              aria-label={t("planEdit.protocolPlaceholder")}
              value={acupoints?.protocol_notes ?? ""}
              onChange={(e) => onAcupointsChange(setProtocolNotes(acupoints, e.target.value))}
            />
          </>
        )}
      </div>

      <div className="lgv-card p-3 flex flex-col gap-2" data-testid="plan-formula">
        <div className="flex items-center justify-between">
          <h4 className="text-sm font-semibold font-(family-name:--font-serif)">
            {t("planEdit.herbalOptional")}
          </h4>
          {herbalOpen ? (
            <button
              type="button"
              className="lgv-btn lgv-btn-ghost text-xs"
              onClick={() => {
                setHerbalOpen(false);
                onFormulaChange(null);
              }}
            >
              {t("planEdit.removeHerbal")}
            </button>
          ) : (
            <button
              type="button"
              className="lgv-btn lgv-btn-ghost text-xs"
              onClick={() => {
                setHerbalOpen(true);
                if (!formula) onFormulaChange(newFormula());
              }}
            >
              + {t("planEdit.addFormula")}
            </button>
          )}
        </div>
        {herbalOpen && (
          <>
            <div className="flex items-center gap-1">
              <input
                className="lgv-input"
                placeholder={t("planEdit.formulaName")}
                aria-label={t("planEdit.formulaName")}
                value={formula?.name ?? ""}
                onChange={(e) => onFormulaChange(setFormulaField(formula, "name", e.target.value))}
              />
              {onShowDetail && formula?.name && (
                <InfoButton
                  title={t("screen.viewFormulaDetails")}
                  onClick={() => onShowDetail("formula", formula.name ?? "")}
                />
              )}
            </div>
            {formula?.rationale && (
              <div
                className="rounded p-2 text-xs"
                style={{ background: "var(--bg-sunk)", color: "var(--text-secondary)" }}
              >
                {t("planEdit.formulaRationale")}: {formula.rationale}
              </div>
            )}
            {herbs.map((herb, i) => {
              const doc = formula as PlanFormula;
              const set = (key: string, value: string) => onFormulaChange(setHerbField(doc, i, key, value));
              return (
                <div key={i} className="flex items-center gap-1" data-testid="plan-herb">
                  <input
                    className="lgv-input"
                    placeholder={t("planEdit.herb")}
                    aria-label={t("planEdit.herb")}
                    value={herb.herb ?? ""}
                    onChange={(e) => set("herb", e.target.value)}
                  />
                  {onShowDetail && herb.herb && (
                    <InfoButton
                      title={t("screen.viewDetails")}
                      onClick={() => onShowDetail("herb", herb.herb)}
                    />
                  )}
                  <input
                    className="lgv-input"
                    style={{ width: 60 }}
                    placeholder={t("screen.dosePlaceholder")}
                    aria-label={t("detail.dosage")}
                    value={herb.dose ?? ""}
                    onChange={(e) => set("dose", e.target.value)}
                  />
                  <input
                    className="lgv-input"
                    style={{ width: 50 }}
                    placeholder={t("screen.rolePlaceholder")}
                    aria-label={t("screen.role")}
                    value={herb.role ?? ""}
                    onChange={(e) => set("role", e.target.value)}
                  />
                  <RemoveButton
                    title={t("common.delete")}
                    onClick={() => onFormulaChange(removeHerb(doc, i))}
                  />
                </div>
              );
            })}
            <button
              type="button"
              className="lgv-btn lgv-btn-ghost w-full text-xs"
              onClick={() => onFormulaChange(addHerb(formula))}
            >
              + {t("planEdit.addHerb")}
            </button>
            <input
              className="lgv-input"
              placeholder={t("planEdit.modifications")}
              aria-label={t("planEdit.modifications")}
              value={formula?.modifications ?? ""}
              onChange={(e) => onFormulaChange(setFormulaField(formula, "modifications", e.target.value))}
            />
            <input
              className="lgv-input"
              placeholder={t("planEdit.decoction")}
              aria-label={t("planEdit.decoction")}
              value={formula?.decoction ?? ""}
              onChange={(e) => onFormulaChange(setFormulaField(formula, "decoction", e.target.value))}
            />
          </>
        )}
      </div>

      <div
        className="rounded p-2 text-xs border"
        style={{
          background: "var(--status-warn-bg)",
          color: "var(--status-warn)",
          borderColor: "var(--status-warn)",
        }}
      >
        ⚠ {t("plan.disclaimer")}
      </div>
    </div>
  );
}
