import type { ClinicProfile, Patient } from "../../host";
import { useI18n } from "../../i18n";
import { letterDate, sectionText } from "../pdf/letterText";
import { labelled, labelOf, PRINTED, TITLES, type PrintedLabel } from "../printed";
import { ClinicHeading, Sheet, SignatureFooter } from "../reports/ReportPreview";
import { clinicAddress } from "../visitData";
import type { LetterFacts, LetterType } from "./request";

export interface LetterPreviewProps {
  type: LetterType;
  keys: string[];
  patient: Patient;
  clinic: ClinicProfile | null;
  insurerName: string;
  sections: Record<string, unknown>;
  facts: LetterFacts;
  hasText: boolean;
  today: Date;
}

/** The letter as it will read; the service's sections are shown as text with their line breaks. */
export function LetterPreview({
  type,
  keys,
  patient,
  clinic,
  insurerName,
  sections,
  facts,
  hasText,
  today,
}: LetterPreviewProps) {
  const { t } = useI18n();
  const date = letterDate(today);
  const subject = sectionText(sections, "re_line");
  const rows: [PrintedLabel, string][] = [
    ["dob", patient.dob ?? ""],
    ["policy", patient.insurance_policy ?? ""],
    ...(type === "appeal"
      ? ([
          ["claimRef", facts.claimReference],
          ["denialDate", facts.denialDate],
        ] as [PrintedLabel, string][])
      : []),
  ];
  return (
    <Sheet testId="letter-preview">
      <ClinicHeading clinic={clinic} address={clinicAddress(clinic)} />
      <div className="mt-3 text-sm">
        <div>{date}</div>
        {insurerName ? <div>{labelled("to", insurerName)}</div> : null}
        {subject ? <div className="lgv-text font-bold">{subject}</div> : null}
      </div>
      <div className="mt-2 grid text-xs" style={{ gridTemplateColumns: "auto 1fr", columnGap: "0.5rem" }}>
        <b>{labelOf("patient")}</b>
        <bdi>{patient.name}</bdi>
        {rows
          .filter(([, value]) => value !== "")
          .map(([label, value]) => (
            <span key={label} className="contents">
              <span>{labelOf(label)}</span>
              <span>{value}</span>
            </span>
          ))}
      </div>
      <div className="mt-3 pb-1 text-center font-bold" style={{ borderBottom: "1px solid #999" }}>
        {TITLES[type]}
      </div>
      {hasText ? (
        keys.slice(1).map((key) => (
          <div key={key} className="lgv-text mt-3 text-sm" style={{ lineHeight: 1.625 }}>
            {sectionText(sections, key)}
          </div>
        ))
      ) : (
        <p className="mt-6 text-center text-sm" style={{ color: "#888" }}>
          {t("screen.letterEmpty")}
        </p>
      )}
      <SignatureFooter clinic={clinic} date={date} closing={PRINTED.closing} />
    </Sheet>
  );
}
