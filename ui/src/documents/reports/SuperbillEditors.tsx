import { useId } from "react";
import { useI18n } from "../../i18n";
import { Card, NumberField } from "../../layout";
import { feeFromInput, unitsFromInput } from "../../lib/billingCodes";
import type { CptCode, Icd10Code } from "../types";

export interface SuperbillEditorsProps {
  date: string;
  treatmentStart: string;
  treatmentEnd: string;
  onTimes: (start: string, end: string) => void;
  icd10Codes: Icd10Code[];
  onIcd10: (codes: Icd10Code[]) => void;
  cptCodes: CptCode[];
  onCpt: (codes: CptCode[]) => void;
}

const removeStyle = { color: "var(--status-danger)" };

export function SuperbillEditors(props: SuperbillEditorsProps) {
  const { t } = useI18n();
  const id = useId();
  const { icd10Codes, cptCodes } = props;
  const setIcd = (i: number, change: Partial<Icd10Code>) =>
    props.onIcd10(icd10Codes.map((c, j) => (j === i ? { ...c, ...change } : c)));
  const setCpt = (i: number, change: Partial<CptCode>) =>
    props.onCpt(cptCodes.map((c, j) => (j === i ? { ...c, ...change } : c)));
  return (
    <div className="flex flex-col gap-4">
      <Card title={t("screen.visitInformation")}>
        <div className="grid grid-cols-2 gap-3">
          <div>
            <label className="lgv-label" htmlFor={`${id}-date`}>
              {t("screen.dateOfService")}
            </label>
            <input id={`${id}-date`} className="lgv-input lgv-sunk" readOnly value={props.date} />
          </div>
          <div />
          <div>
            <label className="lgv-label" htmlFor={`${id}-start`}>
              {t("consult.treatmentStart")}
            </label>
            <input
              id={`${id}-start`}
              type="time"
              className="lgv-input"
              value={props.treatmentStart}
              onChange={(e) => props.onTimes(e.target.value, props.treatmentEnd)}
            />
          </div>
          <div>
            <label className="lgv-label" htmlFor={`${id}-end`}>
              {t("consult.treatmentEnd")}
            </label>
            <input
              id={`${id}-end`}
              type="time"
              className="lgv-input"
              value={props.treatmentEnd}
              onChange={(e) => props.onTimes(props.treatmentStart, e.target.value)}
            />
          </div>
        </div>
      </Card>

      <Card title={t("billing.icd10")}>
        <div className="flex flex-col gap-2">
          {icd10Codes.map((c, i) => (
            <div key={i} className="flex items-center gap-2">
              <input
                aria-label={t("screen.icdCode", { n: i + 1 })}
                className="lgv-input font-mono"
                style={{ width: 80 }}
                value={c.code}
                onChange={(e) => setIcd(i, { code: e.target.value })}
              />
              <input
                aria-label={t("screen.icdDescription", { n: i + 1 })}
                className="lgv-input flex-1"
                value={c.description}
                onChange={(e) => setIcd(i, { description: e.target.value })}
              />
              <button
                type="button"
                aria-label={t("screen.removeIcd", { n: i + 1 })}
                style={removeStyle}
                onClick={() => props.onIcd10(icd10Codes.filter((_, j) => j !== i))}
              >
                ✕
              </button>
            </div>
          ))}
          <button
            type="button"
            className="self-start text-sm text-(--accent-seal)"
            onClick={() => props.onIcd10([...icd10Codes, { code: "", description: "" }])}
          >
            + {t("billing.addCode")}
          </button>
        </div>
      </Card>

      <Card title={t("billing.cpt")}>
        <div className="flex flex-col gap-2">
          {cptCodes.map((c, i) => (
            <div key={i} className="flex items-center gap-2 text-sm">
              <input
                aria-label={t("screen.cptCode", { n: i + 1 })}
                className="lgv-input font-mono"
                style={{ width: 70 }}
                value={c.code}
                onChange={(e) => setCpt(i, { code: e.target.value })}
              />
              <input
                aria-label={t("screen.cptDescription", { n: i + 1 })}
                className="lgv-input flex-1"
                value={c.description}
                onChange={(e) => setCpt(i, { description: e.target.value })}
              />
              <span>×</span>
              <NumberField
                aria-label={t("screen.cptUnits", { n: i + 1 })}
                min={1}
                className="lgv-input"
                style={{ width: 40, padding: "0.25rem" }}
                value={c.units}
                read={unitsFromInput}
                onValue={(units) => setCpt(i, { units })}
              />
              <span>$</span>
              <NumberField
                aria-label={t("screen.cptFee", { n: i + 1 })}
                min={0}
                step={0.01}
                className="lgv-input"
                style={{ width: 70, padding: "0.25rem" }}
                value={c.fee}
                read={feeFromInput}
                onValue={(fee) => setCpt(i, { fee })}
              />
              <button
                type="button"
                aria-label={t("screen.removeCpt", { n: i + 1 })}
                style={removeStyle}
                onClick={() => props.onCpt(cptCodes.filter((_, j) => j !== i))}
              >
                ✕
              </button>
            </div>
          ))}
          <button
            type="button"
            className="self-start text-sm text-(--accent-seal)"
            onClick={() => props.onCpt([...cptCodes, { code: "", description: "", units: 1, fee: 0 }])}
          >
            + {t("billing.addCode")}
          </button>
        </div>
      </Card>
    </div>
  );
}
