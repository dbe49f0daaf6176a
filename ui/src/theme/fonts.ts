/** The serif stack for titles and Chinese display text; installed CJK serifs stand in for the web font. */
export const SERIF = '"Noto Serif SC", "Noto Serif CJK SC", "Songti SC", serif';
