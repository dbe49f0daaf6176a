/**
 * The text to show for a failure: host commands reject with a plain string, the remote client with an
 * Error (ApiError, a parser or network error). Anything without usable text gives the fallback.
 */
export function failureText(failure: unknown, fallback = ""): string {
  if (typeof failure === "string") return failure !== "" ? failure : fallback;
  if (failure instanceof Error) return failure.message !== "" ? failure.message : fallback;
  if (typeof failure === "object" && failure !== null && "message" in failure) {
    const message = (failure as { message: unknown }).message;
    if (typeof message === "string" && message !== "") return message;
  }
  return fallback;
}
