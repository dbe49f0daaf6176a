/** One key's texts: English first, then simplified Chinese. */
export type Pair = readonly [en: string, zh: string];
export type Texts = Record<string, Pair>;
