// Display rules of the claim files page.

/** Below 1024 bytes "512 B"; from there on kilobytes with one decimal, "2.0 KB". */
export function formatFileSize(bytes: number): string {
  return bytes < 1024 ? `${bytes} B` : `${(bytes / 1024).toFixed(1)} KB`;
}

/** The path before its last "\" or "/"; the whole path when that is its first character or there is none. */
export function folderOfPath(path: string): string {
  const last = Math.max(path.lastIndexOf("\\"), path.lastIndexOf("/"));
  return last <= 0 ? path : path.slice(0, last);
}

/** A last-write time (seconds since the epoch) in the web view's own locale: year, short month, day, hh:mm. */
export function formatFileTime(seconds: number): string {
  return new Date(seconds * 1000).toLocaleString(undefined, {
    year: "numeric",
    month: "short",
    day: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  });
}

export function fileCount(n: number): string {
  return `${n} ${n === 1 ? "file" : "files"}`;
}
