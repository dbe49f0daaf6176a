import type { ClinicProfile, Patient, Visit } from "../../host";
import { diagnosisLine, money, timeRange } from "../pdf/formats";
import { labelled, labelOf, PRINTED, SOAP_HEADINGS, TITLES } from "../printed";
import type { CptCode, Icd10Code } from "../types";
import type { ReportType, SoapTexts } from "./prefill";

export interface ReportPreviewProps {
  type: ReportType;
  visit: Visit;
  patient: Patient;
  clinic: ClinicProfile | null;
  treatmentStart: string;
  treatmentEnd: string;
  icd10Codes: Icd10Code[];
  cptCodes: CptCode[];
  texts: SoapTexts;
}

const rule = (color: string, width = 1) => ({ borderBottom: `${width}px solid ${color}` });

export function Sheet({ children, testId }: { children: React.ReactNode; testId: string }) {
  return (
    <div
      data-testid={testId}
      className="rounded p-6"
      style={{
        background: "#fff",
        color: "#111",
        border: "1px solid #ddd",
        maxHeight: "calc(100vh - 160px)",
        overflowY: "auto",
        fontFamily: "'Times New Roman', serif",
      }}
    >
      {children}
    </div>
  );
}

export function ClinicHeading({ clinic, address }: { clinic: ClinicProfile | null; address: string }) {
  const contact = [
    clinic?.clinic_phone ? labelled("tel", clinic.clinic_phone) : "",
    clinic?.clinic_fax ? `${clinic?.clinic_phone ? " | " : ""}${labelled("fax", clinic.clinic_fax)}` : "",
  ].join("");
  return (
    <div className="pb-2 text-center" style={rule("#333", 2)}>
      <div className="text-lg font-bold">{clinic?.clinic_name || PRINTED.clinicField}</div>
      {address ? <div className="text-xs">{address}</div> : null}
      {contact ? <div className="text-xs">{contact}</div> : null}
      {clinic?.npi_number ? <div className="text-xs">{labelled("npi", clinic.npi_number)}</div> : null}
    </div>
  );
}

/** The provider's signature block under a document; a letter puts its closing words above the line. */
export function SignatureFooter({
  clinic,
  date,
  closing,
}: {
  clinic: ClinicProfile | null;
  date: string;
  closing?: string;
}) {
  const provider = `${clinic?.provider_name || PRINTED.providerField}${clinic?.provider_credentials ? `, ${clinic.provider_credentials}` : ""}`;
  return (
    <div className="mt-6 pt-4 text-xs" style={{ borderTop: "1px solid #999" }}>
      {closing ? <div>{closing}</div> : null}
      <div style={{ width: 200, borderBottom: "1px solid #111", height: 24 }} />
      <div className="mt-1">{provider}</div>
      {clinic?.npi_number ? <div>{labelled("npi", clinic.npi_number)}</div> : null}
      {clinic?.state_license ? <div>{labelled("license", clinic.state_license)}</div> : null}
      <div>{labelled("date", date)}</div>
    </div>
  );
}

// The procedure table's cells are padded and aligned as the PDF sets them: units centred, money right.
const CELL = "px-2 py-1";
const COLUMN_ALIGN = ["text-left", "text-left", "text-center", "text-right", "text-right"];
const SECTIONS = Object.entries(SOAP_HEADINGS) as [keyof SoapTexts, string][];

/** A summary of the document as it stands; the PDF itself adds the tables, points and trend. */
export function ReportPreview(props: ReportPreviewProps) {
  const { type, visit, patient, clinic, icd10Codes, cptCodes, texts } = props;
  const time = timeRange(props.treatmentStart, props.treatmentEnd);
  const total = cptCodes.reduce((sum, c) => sum + c.units * c.fee, 0);
  const heading = TITLES[type];
  return (
    <Sheet testId="report-preview">
      <ClinicHeading clinic={clinic} address={clinic?.clinic_address || PRINTED.addressField} />
      <div className="mt-3 flex justify-between text-xs">
        <div>
          <div>
            <b>{labelOf("patient")}</b> <bdi>{patient.name}</bdi>
          </div>
          {patient.dob ? <div>{labelled("dob", patient.dob)}</div> : null}
          {patient.gender ? <div>{labelled("gender", patient.gender)}</div> : null}
        </div>
        <div className="text-right">
          <div>
            {labelOf("date")} <bdi>{visit.date}</bdi>
          </div>
          {time ? <div>{labelled("time", time)}</div> : null}
        </div>
      </div>
      <div className="mt-3 pb-1 text-center font-bold" style={rule("#999")}>
        {heading}
      </div>
      {type === "superbill" ? (
        <div className="mt-2 text-xs">
          {icd10Codes.length > 0 ? (
            <div className="mb-2">
              <b>{PRINTED.diagnoses}</b>
              {icd10Codes.map((c, i) => (
                <div key={i}>{diagnosisLine(i, c)}</div>
              ))}
            </div>
          ) : null}
          {cptCodes.length > 0 ? (
            <div>
              <b>{PRINTED.procedures}</b>
              <table className="mt-1 w-full border-collapse" data-testid="superbill-procedures">
                <thead>
                  <tr style={rule("#999")}>
                    {PRINTED.procedureColumns.map((h, i) => (
                      <th key={h} className={`${CELL} ${COLUMN_ALIGN[i]} font-bold whitespace-nowrap`}>
                        {h}
                      </th>
                    ))}
                  </tr>
                </thead>
                <tbody>
                  {cptCodes.map((c, i) => (
                    <tr key={i} style={rule("#eee")}>
                      <td className={`${CELL} font-mono whitespace-nowrap`}>{c.code}</td>
                      <td className={`${CELL} w-full`}>{c.description}</td>
                      <td className={`${CELL} text-center whitespace-nowrap`}>{c.units}</td>
                      <td className={`${CELL} text-right whitespace-nowrap`}>{money(c.fee)}</td>
                      <td className={`${CELL} text-right whitespace-nowrap`}>{money(c.units * c.fee)}</td>
                    </tr>
                  ))}
                </tbody>
                <tfoot>
                  <tr>
                    <td colSpan={4} className={`${CELL} text-right font-bold`}>
                      {PRINTED.total}
                    </td>
                    <td className={`${CELL} text-right font-bold whitespace-nowrap`}>{money(total)}</td>
                  </tr>
                </tfoot>
              </table>
            </div>
          ) : null}
        </div>
      ) : (
        <div className="mt-2">
          {SECTIONS.map(([key, label]) => (
            <div key={key} className="mb-3">
              <div className="text-xs font-bold" style={rule("#ccc")}>
                {label}
              </div>
              <div className="lgv-text mt-1 text-sm">{texts[key] || "—"}</div>
            </div>
          ))}
        </div>
      )}
      <SignatureFooter clinic={clinic} date={visit.date} />
    </Sheet>
  );
}
