import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { vi } from "vitest";
import { I18nProvider } from "../../i18n";
import { fakeHost, type HostAnswer } from "../../test/fakes";
import { pdfBytes, PDF_FONT_FILES } from "../pdf";
import { cjkFixture, subsetterWasm, testFontFiles } from "./poppler";

/** Serves the document fonts and the subsetter to the page's fetch, as the host serves the built assets. */
export function serveFont() {
  // The CJK font cut to the characters these tests print: the page's work is the same, on kilobytes.
  const files = { ...testFontFiles(), cjk: cjkFixture() };
  const wasm = subsetterWasm();
  const served = (url: string) => {
    if (url.endsWith(".wasm")) return wasm;
    const key = (Object.keys(PDF_FONT_FILES) as (keyof typeof PDF_FONT_FILES)[]).find((k) =>
      url.endsWith(`/${PDF_FONT_FILES[k]}`),
    );
    return key ? files[key] : null;
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string) => {
      const bytes = served(String(url));
      return bytes ? new Response(bytes, { status: 200 }) : new Response("", { status: 404 });
    }),
  );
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
