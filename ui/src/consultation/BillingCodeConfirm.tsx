import { useState } from "react";
import { useI18n } from "../i18n";
import { NumberField } from "../layout";
import { feeFromInput } from "../lib/billingCodes";
import {
  confirmedEntries,
  diagnosisRows,
  formatMoney,
  parseUnits,
  procedureRows,
  total,
  type CptCode,
  type Icd10Code,
  type Row,
} from "./billing";
import type { DiagnosisResult } from "./types";

interface Props {
  codes: NonNullable<DiagnosisResult["insurance_codes"]>;
  defaults: CptCode[];
  /** Stores the confirmed lists; a rejection keeps the checklist for another try. */
  onConfirm: (icd10: Icd10Code[], cpt: CptCode[]) => Promise<void>;
  /** False while the visit the codes belong to is not stored yet. */
  canConfirm: boolean;
}

/** The suggested ICD-10 and CPT codes as a checklist, with units and fees, confirmed into the visit. */
export function BillingCodeConfirm({ codes, defaults, onConfirm, canConfirm }: Props) {
  const { t } = useI18n();
  const [dxRows, setDxRows] = useState<Row<Icd10Code>[]>(() => diagnosisRows(codes.icd10_suggestions));
  const [cptRows, setCptRows] = useState<Row<CptCode>[]>(() =>
    procedureRows(codes.cpt_suggestions, defaults),
  );
  const [busy, setBusy] = useState(false);

  const toggle = <T,>(rows: Row<T>[], i: number) =>
    rows.map((r, j) => (j === i ? { ...r, checked: !r.checked } : r));
  const editCpt = (i: number, patch: Partial<CptCode>) =>
    setCptRows((rows) => rows.map((r, j) => (j === i ? { ...r, entry: { ...r.entry, ...patch } } : r)));

  const confirm = async () => {
    setBusy(true);
    try {
      await onConfirm(confirmedEntries(dxRows), confirmedEntries(cptRows));
    } catch {
      // The caller shows the failure; the checklist stays as it was.
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="flex flex-col gap-3 text-sm" data-testid="billing-confirm">
      <div className="flex flex-col gap-1">
        <div className="flex items-center gap-2">
          <span className="font-semibold">{t("billing.icd10")}</span>
          <span
            className="lgv-chip"
            style={{ background: "var(--accent-seal)", color: "#fff", borderColor: "transparent" }}
          >
            {t("billing.suggested")}
          </span>
        </div>
        {dxRows.length === 0 ? (
          <p className="text-(--text-muted)">{t("screen.noIcd10")}</p>
        ) : (
          dxRows.map((r, i) => (
            <label key={`${r.entry.code}-${i}`} className="flex items-center gap-2" data-testid="icd10-row">
              <input
                type="checkbox"
                checked={r.checked}
                onChange={() => setDxRows((rows) => toggle(rows, i))}
              />
              <span className="font-mono font-semibold">{r.entry.code}</span>
              <span className="text-(--text-secondary)">{r.entry.description}</span>
            </label>
          ))
        )}
      </div>
      <div className="flex flex-col gap-1">
        <span className="font-semibold">{t("billing.cpt")}</span>
        {cptRows.length === 0 ? (
          <p className="text-(--text-muted)">{t("screen.noCpt")}</p>
        ) : (
          <>
            {cptRows.map((r, i) => (
              <div key={`${r.entry.code}-${i}`} className="flex items-center gap-2" data-testid="cpt-row">
                <input
                  type="checkbox"
                  aria-label={r.entry.code}
                  checked={r.checked}
                  onChange={() => setCptRows((rows) => toggle(rows, i))}
                />
                <span className="font-mono font-semibold shrink-0" style={{ width: 60 }}>
                  {r.entry.code}
                </span>
                <span className="truncate flex-1 min-w-0">{r.entry.description}</span>
                <span className="text-xs">{t("screen.units")}</span>
                <NumberField
                  min={1}
                  className="lgv-input"
                  style={{ width: 52, padding: "0.25rem" }}
                  aria-label={t("screen.codeUnits", { code: r.entry.code })}
                  value={r.entry.units}
                  read={parseUnits}
                  onValue={(units) => editCpt(i, { units })}
                />
                <span>$</span>
                <NumberField
                  min={0}
                  step={0.01}
                  className="lgv-input"
                  style={{ width: 70, padding: "0.25rem" }}
                  aria-label={t("screen.codeFee", { code: r.entry.code })}
                  value={r.entry.fee}
                  read={feeFromInput}
                  onValue={(fee) => editCpt(i, { fee })}
                />
              </div>
            ))}
            <div className="text-right font-bold" data-testid="billing-total">
              {t("billing.total")}: ${formatMoney(total(cptRows))}
            </div>
          </>
        )}
      </div>
      <button
        type="button"
        className="lgv-btn lgv-btn-primary"
        onClick={() => void confirm()}
        disabled={busy || !canConfirm}
      >
        {t("billing.confirmed")} ✓
      </button>
    </div>
  );
}
