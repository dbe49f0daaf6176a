// Splits a TrueType font into a base (every table but the outlines: character map, metrics, names) and
// blocks of BLOCK_GLYPHS outlines each, so the page fetches only the outlines of the characters a
// document prints and puts the font together again from them (blockFont.ts).
// A block holds its glyphs by their ids in the whole font, and the parts of any composite among them.
//   block:  u16 count, then count × (u16 glyph, u16 length), then the outlines in that order
export const BLOCK_GLYPHS = 64;

// The tables that go with the outlines (loca, glyf) or that index every glyph without being needed to
// draw horizontal text (vertical metrics); the base carries the rest.
const OUTLINE_TABLES = new Set(["glyf", "loca", "vhea", "vmtx", "hdmx", "LTSH", "VDMX", "kern", "DSIG"]);

export function readTables(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tables = new Map();
  const count = view.getUint16(4);
  for (let i = 0; i < count; i++) {
    const at = 12 + i * 16;
    const tag = String.fromCharCode(...bytes.subarray(at, at + 4));
    const offset = view.getUint32(at + 8);
    tables.set(tag, bytes.subarray(offset, offset + view.getUint32(at + 12)));
  }
  return tables;
}

/**
 * A font file of the given tables (tag → bytes), each on a four-byte boundary, with its checksums
 * unless `checksums` is false (the subsetter reads the page's own joins without them).
 */
export function writeFont(tables, checksums = true) {
  const tags = [...tables.keys()].sort();
  const pad = (n) => (n + 3) & ~3;
  let size = 12 + tags.length * 16;
  for (const tag of tags) size += pad(tables.get(tag).length);
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  let power = 1;
  while (power * 2 <= tags.length) power *= 2;
  view.setUint32(0, 0x00010000);
  view.setUint16(4, tags.length);
  view.setUint16(6, power * 16);
  view.setUint16(8, Math.log2(power));
  view.setUint16(10, tags.length * 16 - power * 16);
  let next = 12 + tags.length * 16;
  tags.forEach((tag, i) => {
    const data = tables.get(tag);
    out.set(data, next);
    let sum = 0;
    if (checksums) for (let j = 0; j < pad(data.length); j += 4) sum = (sum + view.getUint32(next + j)) >>> 0;
    const entry = 12 + i * 16;
    for (let k = 0; k < 4; k++) out[entry + k] = tag.charCodeAt(k);
    view.setUint32(entry + 4, sum);
    view.setUint32(entry + 8, next);
    view.setUint32(entry + 12, data.length);
    next += pad(data.length);
  });
  return out;
}

export function splitFont(bytes) {
  const tables = readTables(bytes);
  const head = tables.get("head");
  const maxp = tables.get("maxp");
  const loca = tables.get("loca");
  const glyf = tables.get("glyf");
  if (!head || !maxp || !loca || !glyf) throw new Error("font-blocks: not a TrueType font with outlines");
  const glyphs = new DataView(maxp.buffer, maxp.byteOffset).getUint16(4);
  const long = new DataView(head.buffer, head.byteOffset).getInt16(50) === 1;
  const lv = new DataView(loca.buffer, loca.byteOffset, loca.byteLength);
  const at = (g) => (long ? lv.getUint32(g * 4) : lv.getUint16(g * 2) * 2);
  const outline = (g) => glyf.subarray(at(g), at(g + 1));

  // The glyphs a composite is drawn from, and theirs in turn.
  const parts = (g, into) => {
    const data = outline(g);
    if (data.length < 10 || new DataView(data.buffer, data.byteOffset).getInt16(0) >= 0) return into;
    const dv = new DataView(data.buffer, data.byteOffset, data.byteLength);
    let p = 10;
    for (;;) {
      const flags = dv.getUint16(p);
      const part = dv.getUint16(p + 2);
      if (!into.has(part)) {
        into.add(part);
        parts(part, into);
      }
      p += 4 + (flags & 0x1 ? 4 : 2);
      if (flags & 0x8) p += 2;
      else if (flags & 0x40) p += 4;
      else if (flags & 0x80) p += 8;
      if (!(flags & 0x20)) return into;
    }
  };

  const blocks = [];
  for (let first = 0; first < glyphs; first += BLOCK_GLYPHS) {
    const ids = new Set();
    for (let g = first; g < Math.min(first + BLOCK_GLYPHS, glyphs); g++) {
      ids.add(g);
      parts(g, ids);
    }
    const list = [...ids].sort((a, b) => a - b);
    const body = list.map(outline);
    if (body.some((b) => b.length > 0xffff)) throw new Error("font-blocks: an outline too long for a block");
    const block = new Uint8Array(2 + list.length * 4 + body.reduce((n, b) => n + b.length, 0));
    const view = new DataView(block.buffer);
    view.setUint16(0, list.length);
    let next = 2 + list.length * 4;
    list.forEach((g, i) => {
      view.setUint16(2 + i * 4, g);
      view.setUint16(4 + i * 4, body[i].length);
      block.set(body[i], next);
      next += body[i].length;
    });
    blocks.push(block);
  }
  const base = new Map([...tables].filter(([tag]) => !OUTLINE_TABLES.has(tag)));
  return { base: writeFont(base), blocks };
}

/** The glyphs of a block, [glyph, outline] in order; throws for bytes that are no block. */
export function readBlock(block) {
  const view = new DataView(block.buffer, block.byteOffset, block.byteLength);
  const count = block.length >= 2 ? view.getUint16(0) : 0;
  let next = 2 + count * 4;
  // A missing block would come back as the HTML page.
  if (block.length < next) throw new Error("The document font could not be read");
  const glyphs = [];
  for (let i = 0; i < count; i++) {
    const length = view.getUint16(4 + i * 4);
    glyphs.push([view.getUint16(2 + i * 4), block.subarray(next, next + length)]);
    next += length;
  }
  if (next !== block.length) throw new Error("The document font could not be read");
  return glyphs;
}

/** The font again from its base and the blocks at hand; the glyphs of the other blocks are left empty. */
export function joinFont(base, blocks) {
  const tables = readTables(base);
  const maxp = tables.get("maxp");
  const head = tables.get("head");
  if (!maxp || !head) throw new Error("The document font could not be read");
  const glyphs = new DataView(maxp.buffer, maxp.byteOffset).getUint16(4);
  const outlines = new Array(glyphs);
  for (const block of blocks)
    for (const [g, outline] of readBlock(block)) if (g < glyphs) outlines[g] = outline;
  let size = 0;
  for (const o of outlines) if (o) size += (o.length + 3) & ~3;
  const glyf = new Uint8Array(size);
  const loca = new Uint8Array((glyphs + 1) * 4);
  const lv = new DataView(loca.buffer);
  let at = 0;
  for (let g = 0; g < glyphs; g++) {
    lv.setUint32(g * 4, at);
    const o = outlines[g];
    if (o) {
      glyf.set(o, at);
      at += (o.length + 3) & ~3;
    }
  }
  lv.setUint32(glyphs * 4, at);
  const longHead = head.slice();
  new DataView(longHead.buffer).setInt16(50, 1);
  tables.set("head", longHead);
  tables.set("loca", loca);
  tables.set("glyf", glyf);
  return writeFont(tables, false);
}
