export const BLOCK_GLYPHS: number;
export function readTables(bytes: Uint8Array): Map<string, Uint8Array>;
export function writeFont(tables: Map<string, Uint8Array>, checksums?: boolean): Uint8Array<ArrayBuffer>;
export function splitFont(bytes: Uint8Array): {
  base: Uint8Array<ArrayBuffer>;
  blocks: Uint8Array<ArrayBuffer>[];
};
export function joinFont(base: Uint8Array, blocks: Iterable<Uint8Array>): Uint8Array<ArrayBuffer>;
export function readBlock(block: Uint8Array): [number, Uint8Array][];
