import { isObject } from "../lib/json";

/** A reply from the remote service whose status is outside 2xx. */
export class ApiError extends Error {
  readonly status: number;

  constructor(message: string, status: number) {
    super(message);
    this.name = "ApiError";
    this.status = status;
  }
}

/** The message of a refused reply: its `detail` when that is usable text, else "API error: " + status. */
export function refusalMessage(body: unknown, status: number): string {
  const detail = isObject(body) ? body.detail : undefined;
  const text = detailText(detail);
  return text !== "" ? text : `API error: ${status}`;
}

// Validation failures come as a list of field errors; show their messages one after another.
function detailText(detail: unknown): string {
  if (typeof detail === "string") return detail;
  if (Array.isArray(detail)) {
    return detail
      .map((item) =>
        typeof item === "string" ? item : isObject(item) && typeof item.msg === "string" ? item.msg : "",
      )
      .filter((s) => s !== "")
      .join("; ");
  }
  return "";
}
