/** The serif stack for titles and Chinese display text, as the theme defines it (`--font-serif`). */
export const SERIF = "var(--font-serif)";
