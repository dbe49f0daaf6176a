import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { vi } from "vitest";
import { I18nProvider } from "../../i18n";
import { fakeHost, type HostAnswer } from "../../test/fakes";
import { pdfBytes } from "../pdf";
import { testFont } from "./poppler";

/** Serves the document font to the page's fetch, as the host serves the built asset. */
export function serveFont() {
  const bytes = Uint8Array.from(testFont().binary, (c) => c.charCodeAt(0));
  vi.stubGlobal("fetch", vi.fn(async () => new Response(bytes, { status: 200 })));
}

export function renderPage(path: string, route: string, page: ReactNode, answers: Record<string, HostAnswer>, locale: "en" | "zh" = "en") {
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
