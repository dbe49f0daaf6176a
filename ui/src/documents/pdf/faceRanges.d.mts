export const SANS_RANGES: readonly (readonly [number, number])[];
export const ARABIC_RANGES: readonly (readonly [number, number])[];
export function inRanges(ranges: readonly (readonly [number, number])[], codePoint: number): boolean;
