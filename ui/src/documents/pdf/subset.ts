// Cuts a font to the characters of one document before jsPDF reads it, so jsPDF parses and writes a few
// kilobytes instead of the whole font. HarfBuzz's subsetter (compiled to WebAssembly) does the cutting;
// once started it answers synchronously, so a builder can cut as it draws.

interface HarfBuzz {
  memory: WebAssembly.Memory;
  _initialize?: () => void;
  malloc(size: number): number;
  free(pointer: number): void;
  hb_blob_create(data: number, length: number, mode: number, user: number, destroy: number): number;
  hb_blob_destroy(blob: number): void;
  hb_blob_get_data(blob: number, length: number): number;
  hb_blob_get_length(blob: number): number;
  hb_face_create(blob: number, index: number): number;
  hb_face_destroy(face: number): void;
  hb_face_reference_blob(face: number): number;
  hb_set_add(set: number, value: number): void;
  hb_subset_input_create_or_fail(): number;
  hb_subset_input_destroy(input: number): void;
  hb_subset_input_get_flags(input: number): number;
  hb_subset_input_set_flags(input: number, flags: number): void;
  hb_subset_input_set(input: number, which: number): number;
  hb_subset_input_unicode_set(input: number): number;
  hb_subset_or_fail(face: number, input: number): number;
}

const MEMORY_MODE_READONLY = 1;
const SETS_DROP_TABLE_TAG = 3;
const FLAGS_NO_HINTING = 0x1;
const FLAGS_NO_LAYOUT_CLOSURE = 0x200;
// The documents' fonts come without layout tables already; these would only follow into each cut.
const DROPPED = ["GSUB", "GPOS", "GDEF", "DSIG", "kern"];

const tag = (s: string) => Array.from(s).reduce((a, c) => ((a << 8) | c.charCodeAt(0)) >>> 0, 0);

/** A font held in the subsetter's memory for the page's life, cut as often as documents need it. */
export interface SubsetFace {
  cut(codePoints: Iterable<number>): Uint8Array;
  /** Gives the face's memory back; it cuts no more. */
  dispose(): void;
}

export class Subsetter {
  private constructor(private readonly hb: HarfBuzz) {}

  static async start(wasm: BufferSource): Promise<Subsetter> {
    const { instance } = await WebAssembly.instantiate(wasm);
    const hb = instance.exports as unknown as HarfBuzz;
    hb._initialize?.();
    return new Subsetter(hb);
  }

  face(bytes: Uint8Array): SubsetFace {
    const { hb } = this;
    const data = hb.malloc(bytes.length);
    new Uint8Array(hb.memory.buffer).set(bytes, data);
    const blob = hb.hb_blob_create(data, bytes.length, MEMORY_MODE_READONLY, 0, 0);
    const face = hb.hb_face_create(blob, 0);
    hb.hb_blob_destroy(blob);
    return {
      dispose: () => {
        hb.hb_face_destroy(face);
        hb.free(data);
      },
      cut: (codePoints) => {
        const input = hb.hb_subset_input_create_or_fail();
        if (input === 0) throw new Error("The document font could not be cut");
        let subset: number;
        try {
          const unicodes = hb.hb_subset_input_unicode_set(input);
          for (const c of codePoints) hb.hb_set_add(unicodes, c);
          const drop = hb.hb_subset_input_set(input, SETS_DROP_TABLE_TAG);
          for (const t of DROPPED) hb.hb_set_add(drop, tag(t));
          hb.hb_subset_input_set_flags(
            input,
            hb.hb_subset_input_get_flags(input) | FLAGS_NO_HINTING | FLAGS_NO_LAYOUT_CLOSURE,
          );
          subset = hb.hb_subset_or_fail(face, input);
        } finally {
          hb.hb_subset_input_destroy(input);
        }
        if (subset === 0) throw new Error("The document font could not be cut");
        const out = hb.hb_face_reference_blob(subset);
        try {
          const at = hb.hb_blob_get_data(out, 0);
          const length = hb.hb_blob_get_length(out);
          // A copy: the subsetter's memory may move when it grows.
          return new Uint8Array(hb.memory.buffer, at, length).slice();
        } finally {
          hb.hb_blob_destroy(out);
          hb.hb_face_destroy(subset);
        }
      },
    };
  }
}
