import { activeLocale, type Locale } from "../i18n";

// A request that got no HTTP answer at all fails with the web view's own error ("Load failed"), in English
// whatever the interface speaks; the practitioner is told instead that the service could not be reached.
const UNREACHABLE: Record<Locale, string> = {
  en: "The service could not be reached. Check the network connection and try again.",
  zh: "无法连接到服务，请检查网络连接后重试。",
};

const unreachable = new WeakSet<object>();

/** Marks a failure as "no answer from the service"; the remote client calls it for its fetch failures. */
export function markUnreachable(failure: unknown): void {
  if (typeof failure === "object" && failure !== null) unreachable.add(failure);
}

export function isUnreachable(failure: unknown): boolean {
  return typeof failure === "object" && failure !== null && unreachable.has(failure);
}

/**
 * The text to show for a failure: host commands reject with a plain string, the remote client with an
 * Error (ApiError, a parser or network error). Anything without usable text gives the fallback.
 */
export function failureText(failure: unknown, fallback = ""): string {
  if (isUnreachable(failure)) return UNREACHABLE[activeLocale()];
  if (typeof failure === "string") return failure !== "" ? failure : fallback;
  if (failure instanceof Error) return failure.message !== "" ? failure.message : fallback;
  if (typeof failure === "object" && failure !== null && "message" in failure) {
    const message = (failure as { message: unknown }).message;
    if (typeof message === "string" && message !== "") return message;
  }
  return fallback;
}
