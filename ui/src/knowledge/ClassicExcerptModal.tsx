import { useI18n } from "../i18n";
import { SERIF } from "../theme/fonts";
import { DialogTitle } from "../ui";
import { DialogCard } from "./DialogCard";
import { normalisePassage } from "./passage";
import type { ClassicExcerpt } from "./types";
import { pickText } from "../lib/twins";

const LABEL = { color: "var(--accent-seal)" };

/** One classical passage in full, with its modern reading. */
export function ClassicExcerptModal({ item, onClose }: { item: ClassicExcerpt; onClose: () => void }) {
  const { t, locale } = useI18n();
  const chapter = pickText(item, "chapter", locale);
  const interpretation = pickText(item, "modern_interpretation", locale);
  return (
    <DialogCard
      testId="classic-excerpt"
      onClose={onClose}
      title={
        <>
          <DialogTitle as="h3" className="text-lg font-semibold" style={{ fontFamily: SERIF }}>
            《{pickText(item, "source_name", locale)}》
          </DialogTitle>
          {chapter && <div className="text-xs text-(--text-secondary)">{chapter}</div>}
        </>
      }
    >
      <div className="flex flex-col gap-1">
        <span className="lgv-label" style={LABEL}>
          {t("classics.excerpt")}
        </span>
        <p className="italic lgv-text font-(family-name:--font-serif)" data-testid="classic-excerpt-text">
          {normalisePassage(pickText(item, "text_excerpt", locale))}
        </p>
      </div>
      {interpretation && (
        <div
          className="flex flex-col gap-1 rounded-lg p-3"
          style={{ background: "var(--bg-sunk)", border: "1px solid var(--border-hairline)" }}
        >
          <span className="lgv-label" style={LABEL}>
            {t("classics.modernInterp")}
          </span>
          <p className="text-sm lgv-text">{interpretation}</p>
        </div>
      )}
    </DialogCard>
  );
}
