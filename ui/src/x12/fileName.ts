/** "837P_" + the name part with every character but ASCII letters and digits made "_" + "_" + the date + ".x12". */
export function claimFileName(namePart: string, serviceDate: string): string {
  const name = Array.from(namePart, (ch) => (/^[A-Za-z0-9]$/.test(ch) ? ch : "_")).join("");
  return `837P_${name}_${serviceDate.replace(/-/g, "")}.x12`;
}
