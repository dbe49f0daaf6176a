import { useId, useRef } from "react";
import { MOISTURE_READOUT, useI18n } from "../i18n";
import { readableInk } from "../lib/contrast";
import { moistureFromSlider } from "./rules";
import { StepNav } from "./StepNav";
import { TongueDiagram } from "./TongueDiagram";
import { tongueLabel } from "./labels";
import {
  TONGUE_COATINGS,
  TONGUE_COLORS,
  TONGUE_SHAPES,
  type TongueSelection,
  type ZoneKey,
  type ZoneMarks,
} from "./types";

/** The slider's readout key; a stored term the slider never sets reads as the middle value. */
function readoutKey(moisture: string): string {
  return MOISTURE_READOUT[moisture as keyof typeof MOISTURE_READOUT] ?? MOISTURE_READOUT["适中"];
}

interface Props {
  tongue: TongueSelection;
  onTongue: (key: "color" | "coating" | "shape", value: string) => void;
  zones: ZoneMarks;
  onToggleZone: (zone: ZoneKey) => void;
  slider: number;
  onSlider: (value: number) => void;
  photo: { name: string; preview: string } | null;
  onPhoto: (file: File | null) => void;
  onBack: () => void;
  onNext: () => void;
}

export function TongueStep(p: Props) {
  const { t, locale } = useI18n();
  const fileInput = useRef<HTMLInputElement>(null);
  const id = useId();
  const swatch = TONGUE_COLORS.find((c) => c.value === p.tongue.color)?.swatch ?? "#e8a0a0";

  return (
    <div className="flex flex-col gap-3">
      <div className="flex justify-end">
        <button
          type="button"
          className="lgv-btn lgv-btn-ghost text-xs"
          onClick={() => fileInput.current?.click()}
        >
          📷 {t("consult.tongue.upload")}
        </button>
        <input
          ref={fileInput}
          type="file"
          accept="image/*"
          className="hidden"
          aria-label={t("consult.tongue.upload")}
          onChange={(e) => {
            const file = e.target.files?.[0];
            if (file) p.onPhoto(file);
            e.target.value = "";
          }}
        />
      </div>
      {p.photo && (
        <div className="flex items-center gap-3 text-sm">
          <img
            src={p.photo.preview}
            alt=""
            className="rounded object-cover"
            style={{ width: 56, height: 56 }}
          />
          <span>{t("consult.tongue.photoStored", { name: p.photo.name })}</span>
          <button type="button" className="lgv-btn lgv-btn-ghost text-xs" onClick={() => p.onPhoto(null)}>
            {t("consult.tongue.removePhoto")}
          </button>
        </div>
      )}
      <div className="grid grid-cols-2 gap-4">
        <div className="flex flex-col items-center gap-2">
          <span className="text-xs text-(--text-secondary)">{t("consult.tongue.clickToMark")}</span>
          <TongueDiagram swatch={swatch} zones={p.zones} locale={locale} onToggle={p.onToggleZone} />
          <span className="text-xs text-center text-(--text-muted)">{t("consult.tongue.zoneHint")}</span>
        </div>
        <div className="flex flex-col gap-3">
          <div className="flex flex-col gap-1">
            <span className="lgv-label" id={`${id}-color`}>
              {t("consult.tongue.color")}
            </span>
            <div className="flex flex-wrap gap-1" role="group" aria-labelledby={`${id}-color`}>
              {TONGUE_COLORS.map((c) => {
                const selected = p.tongue.color === c.value;
                return (
                  <button
                    key={c.value}
                    type="button"
                    aria-pressed={selected}
                    className="rounded-full px-3 py-1 text-xs"
                    style={
                      selected
                        ? {
                            background: c.swatch,
                            color: readableInk(c.swatch),
                            border: `2px solid ${c.swatch}`,
                          }
                        : { background: "var(--bg-sunk)", border: "2px solid transparent" }
                    }
                    onClick={() => p.onTongue("color", c.value)}
                  >
                    {tongueLabel(t, locale, "color", c.value)}
                  </button>
                );
              })}
            </div>
          </div>
          <div className="flex flex-col gap-1">
            <span className="lgv-label" id={`${id}-coating`}>
              {t("consult.tongue.coating")}
            </span>
            <div className="grid grid-cols-3 gap-1" role="group" aria-labelledby={`${id}-coating`}>
              {TONGUE_COATINGS.map((c) => {
                const selected = p.tongue.coating === c.value;
                return (
                  <button
                    key={c.value}
                    type="button"
                    aria-pressed={selected}
                    className="rounded px-2 py-1 text-xs flex flex-col items-center lgv-choice"
                    onClick={() => p.onTongue("coating", c.value)}
                  >
                    <span>{c.glyph}</span>
                    <span>{tongueLabel(t, locale, "coating", c.value)}</span>
                  </button>
                );
              })}
            </div>
          </div>
          <div className="flex flex-col gap-1">
            <span className="lgv-label" id={`${id}-shape`}>
              {t("consult.tongue.shape")}
            </span>
            <div className="flex flex-wrap gap-1" role="group" aria-labelledby={`${id}-shape`}>
              {TONGUE_SHAPES.map((s) => {
                const selected = p.tongue.shape === s;
                return (
                  <button
                    key={s}
                    type="button"
                    aria-pressed={selected}
                    className="rounded-full px-3 py-1 text-xs lgv-choice"
                    onClick={() => p.onTongue("shape", s)}
                  >
                    {tongueLabel(t, locale, "shape", s)}
                  </button>
                );
              })}
            </div>
          </div>
          <div className="flex flex-col gap-1">
            <label className="lgv-label" htmlFor={`${id}-moisture`}>
              {t("consult.tongue.moisture")}
            </label>
            <div className="flex items-center gap-2 text-xs">
              <span className="text-(--accent-seal)">{t("screen.dry")}</span>
              <input
                type="range"
                min={0}
                max={100}
                name="moisture"
                id={`${id}-moisture`}
                className="flex-1"
                style={{ background: "linear-gradient(to right, var(--accent-seal), var(--status-success))" }}
                value={p.slider}
                onChange={(e) => p.onSlider(Number(e.target.value))}
              />
              <span className="text-(--status-success)">{t("screen.moist")}</span>
            </div>
            <span className="text-xs text-center" data-testid="moisture-readout">
              {t(readoutKey(p.tongue.moisture || moistureFromSlider(p.slider)))}
            </span>
          </div>
        </div>
      </div>
      <StepNav onBack={p.onBack} onNext={p.onNext} />
    </div>
  );
}
