// The host's file store takes a file name only when it is one plain path component that every desktop
// system can hold: no separators, none of the characters Windows forbids, no control characters.
const REFUSED = /[/\\:*?"<>|\p{Cc}]/gu;

/** The name with every character the file store would refuse made "_" (so "O'Neil / Chen" can be saved). */
export function fileStoreName(name: string): string {
  return name.replace(REFUSED, "_");
}
