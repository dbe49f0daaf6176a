import type { CSSProperties } from "react";
import { useI18n, type Locale } from "../i18n";

const LANGUAGES: { locale: Locale; label: string; title: string }[] = [
  { locale: "zh", label: "中", title: "简体中文" },
  { locale: "en", label: "EN", title: "English" },
];

interface Look {
  frame: string;
  border: string;
  button: string;
  fontSize: string;
  current: CSSProperties;
  other: CSSProperties;
}

// "header": on the dark top bar; "page": on the light sign-in page, at its top right corner.
const LOOKS: Record<"header" | "page", Look> = {
  header: {
    frame: "flex rounded overflow-hidden",
    border: "1px solid rgba(255,255,255,0.15)",
    button: "px-2 py-0.5",
    fontSize: "0.75rem",
    current: { background: "rgba(255,255,255,0.15)", color: "var(--text-on-dark)" },
    other: { background: "transparent", color: "rgba(250,246,238,0.5)" },
  },
  page: {
    frame: "absolute top-4 right-4 flex rounded-md overflow-hidden",
    border: "1px solid var(--border-hairline)",
    button: "px-3 py-1",
    fontSize: "0.8125rem",
    current: { background: "var(--accent-ink)", color: "var(--text-on-dark)" },
    other: { background: "var(--bg-card)", color: "var(--text-secondary)" },
  },
};

/** The two adjoining buttons 中 and EN; the change goes to the translation provider at once. */
export function LanguageSwitch({ variant }: { variant: "header" | "page" }) {
  const { locale, setLocale } = useI18n();
  const look = LOOKS[variant];
  return (
    <div className={look.frame} style={{ border: look.border }}>
      {LANGUAGES.map((l) => {
        const current = l.locale === locale;
        return (
          <button
            key={l.locale}
            type="button"
            title={l.title}
            aria-pressed={current}
            onClick={() => setLocale(l.locale)}
            className={look.button}
            style={{
              fontSize: look.fontSize,
              ...(current ? look.current : look.other),
              fontWeight: current ? 600 : 400,
            }}
          >
            {l.label}
          </button>
        );
      })}
    </div>
  );
}
