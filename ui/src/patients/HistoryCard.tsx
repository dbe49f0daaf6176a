import { useMemo } from "react";
import type { Visit } from "../host";
import { useI18n } from "../i18n";
import { Card } from "../layout";
import { SERIF } from "../theme/fonts";
import { historySummary } from "./detailRules";

export function HistoryCard({ visits }: { visits: readonly Visit[] }) {
  const { t, locale } = useI18n();
  // Every visit's diagnosis is read; not again on each keystroke in a dialog above.
  const h = useMemo(() => historySummary(visits, locale), [visits, locale]);
  return (
    <Card accent="gold" title={t("detail.card.history")} data-testid="history-card">
      {visits.length === 0 ? (
        <p className="text-sm text-(--text-muted)">{t("detail.noVisitsLog")}</p>
      ) : (
        <div className="flex flex-col gap-3">
          <div>
            <div className="lgv-label">{t("detail.totalVisits")}</div>
            <div style={{ fontFamily: SERIF, fontSize: "2rem" }} data-testid="history-total">
              {h.totalVisits}
            </div>
          </div>
          {h.topPattern && (
            <div>
              <div className="lgv-label">{t("detail.topPattern")}</div>
              <div className="text-sm">{h.topPattern}</div>
              <div className="text-xs text-(--text-muted)">
                {t("detail.timesSeen", { n: h.topPatternCount })}
              </div>
            </div>
          )}
          {h.recentFormulas.length > 0 && (
            <div className="flex flex-col gap-1 items-start">
              <div className="lgv-label">{t("detail.recentFormulas")}</div>
              {h.recentFormulas.map((f) => (
                <span key={f} className="lgv-chip">
                  {f}
                </span>
              ))}
            </div>
          )}
        </div>
      )}
    </Card>
  );
}
