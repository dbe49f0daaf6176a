// Face `index` of an OpenType/TrueType collection as a font file of its own: its table directory with the
// tables copied after it, each on a four-byte boundary. A font that is no collection is answered as it is.
export function collectionFace(bytes, index = 0) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (view.getUint32(0) !== 0x74746366 /* ttcf */) return bytes;
  const at = view.getUint32(12 + index * 4);
  const count = view.getUint16(at + 4);
  const tables = [];
  for (let i = 0; i < count; i++) {
    const entry = at + 12 + i * 16;
    tables.push({
      entry: bytes.subarray(entry, entry + 16),
      offset: view.getUint32(entry + 8),
      length: view.getUint32(entry + 12),
    });
  }
  const pad = (n) => (n + 3) & ~3;
  let size = 12 + count * 16;
  for (const t of tables) size += pad(t.length);
  const font = new Uint8Array(size);
  const fv = new DataView(font.buffer);
  font.set(bytes.subarray(at, at + 12), 0);
  let next = 12 + count * 16;
  tables.forEach((t, i) => {
    font.set(t.entry, 12 + i * 16);
    fv.setUint32(12 + i * 16 + 8, next);
    font.set(bytes.subarray(t.offset, t.offset + t.length), next);
    next += pad(t.length);
  });
  return font;
}
