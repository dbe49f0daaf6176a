import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { listClaimFiles } from "../host";
import { useI18n } from "../i18n";
import { ConfirmDialog } from "../layout";
import type { BuiltPdf } from "./pdf/inputs";
import { loadPdfFonts, preloadPdfFonts, type PdfFonts } from "./pdf/font";

export type Builders = typeof import("./pdf/builders");

const loadBuilders = () => import("./pdf/builders");

let started = false;
let building = false;

/**
 * Starts, once, what the first document of a page needs: jsPDF, the subsetter (cut once, so its code is
 * compiled) and the CJK font's base, then a warm-up run of jsPDF on a one-line document, unless a real
 * document was asked for meanwhile (it would only wait behind the run). Called as a documents route is
 * entered, while the page's own code is still on its way, and again by the page; after a failed load
 * the next call starts again, and the first save tries it too.
 */
export function preloadDocumentTools(): void {
  if (started) return;
  started = true;
  void preloadPdfFonts(null);
  Promise.all([loadBuilders(), loadPdfFonts(null)])
    .then(([b, fonts]) => {
      if (!building) b.warmUpPdf(fonts);
    })
    .catch(() => {
      started = false;
    });
}

/** The tools above, and the fonts for the characters of `content` (the page's data) once it is there. */
export function usePdfPreload(content: unknown = null): void {
  useEffect(() => {
    preloadDocumentTools();
    if (content !== null) void preloadPdfFonts(content);
  }, [content]);
}

/**
 * Builds and stores a document; `content` is the builder's input, whose characters the fonts are
 * fetched for. A file of the same name already in the patient's folder is replaced only
 * after the practitioner agrees, so a second letter of the day never silently takes the first one's place.
 * `save` answers false when the practitioner kept the old file.
 */
export function useDocumentSaver() {
  const { t } = useI18n();
  const [asking, setAsking] = useState<{ name: string; answer: (yes: boolean) => void } | null>(null);
  const askingRef = useRef(asking);
  askingRef.current = asking;

  const answer = useCallback((yes: boolean) => {
    askingRef.current?.answer(yes);
    setAsking(null);
  }, []);

  const save = useCallback(
    async (
      patientId: string,
      content: unknown,
      build: (builders: Builders, font: PdfFonts) => BuiltPdf,
    ): Promise<boolean> => {
      building = true;
      const [builders, font] = await Promise.all([loadBuilders(), loadPdfFonts(content)]);
      const { doc, filename } = build(builders, font);
      const existing = await listClaimFiles(patientId);
      if (existing.some((f) => f.filename === filename)) {
        const yes = await new Promise<boolean>((resolve) => setAsking({ name: filename, answer: resolve }));
        if (!yes) return false;
      }
      await builders.savePdfToPatientFolder(patientId, doc, filename);
      return true;
    },
    [],
  );

  const dialog: ReactNode = asking ? (
    <ConfirmDialog
      message={t("document.replaceConfirm", { name: asking.name })}
      onConfirm={() => answer(true)}
      onCancel={() => answer(false)}
    />
  ) : null;

  return { save, dialog };
}
