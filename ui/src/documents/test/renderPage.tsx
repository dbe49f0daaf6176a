import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { vi } from "vitest";
import { I18nProvider } from "../../i18n";
import { fakeHost, type HostAnswer } from "../../test/fakes";
import { CJK_BASE_URL, CJK_BLOCKS_URL, pdfBytes, PDF_FONT_FILES, PDF_FONT_URL } from "../pdf";
import { splitFont } from "../pdf/fontBlocks.mjs";
import { cjkFixture, subsetterWasm, testFontFiles } from "./poppler";

/** Every font file and the subsetter by the address the page fetches it from, as the host serves them. */
export function servedFontFiles(cjk: Uint8Array): Map<string, Uint8Array> {
  const files = testFontFiles();
  const { base, blocks } = splitFont(cjk);
  return new Map<string, Uint8Array>([
    ["wasm", subsetterWasm()],
    ...(Object.keys(PDF_FONT_FILES) as (keyof typeof PDF_FONT_FILES)[]).map(
      (k) => [PDF_FONT_URL + PDF_FONT_FILES[k], files[k]] as const,
    ),
    [CJK_BASE_URL, base],
    ...blocks.map((b, i) => [`${CJK_BLOCKS_URL}${i}.bin`, b] as const),
  ]);
}

/**
 * Serves the document fonts and the subsetter to the page's fetch; answers the addresses asked for.
 * The CJK font is the one cut to the characters these tests print: the page's work is the same, on kilobytes.
 */
export function serveFont(cjk: Uint8Array = cjkFixture()): string[] {
  const files = servedFontFiles(cjk);
  const asked: string[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string) => {
      asked.push(String(url));
      const bytes = String(url).endsWith(".wasm") ? files.get("wasm") : files.get(String(url));
      return bytes
        ? new Response(bytes as Uint8Array<ArrayBuffer>, { status: 200 })
        : new Response("", { status: 404 });
    }),
  );
  return asked;
}

export function renderPage(
  path: string,
  route: string,
  page: ReactNode,
  answers: Record<string, HostAnswer>,
  locale: "en" | "zh" = "en",
) {
  localStorage.setItem("lgv_locale", locale);
  serveFont();
  const host = fakeHost(answers);
  render(
    <I18nProvider>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path={route} element={page} />
        </Routes>
      </MemoryRouter>
    </I18nProvider>,
  );
  return { ...host, called: (cmd: string) => host.calls.filter((c) => c.cmd === cmd) };
}

/** The text a saved PDF's bytes start with. */
export function savedHead(args: Record<string, unknown>): string {
  return String.fromCharCode(...(args.fileBytes as number[]).slice(0, 5));
}

export { pdfBytes };
