import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../i18n";
import { ClaimFilesPage, NOTICE_MS } from "./ClaimFilesPage";
import { installHost, removeHost, type Handler } from "../test/fakeHost";

const FILES = [
  {
    filename: "837P_Mary_ONeil_20240305.x12",
    path: "/data/claims/p1/837P_Mary_ONeil_20240305.x12",
    size_bytes: 1023,
    created_at: 1_709_700_000,
  },
  {
    filename: "superbill_2024-03-05.pdf",
    path: "/data/claims/p1/superbill_2024-03-05.pdf",
    size_bytes: 2048,
    created_at: 1_709_600_000,
  },
];

function renderAt(address: string, handlers: Record<string, Handler> = {}) {
  const host = installHost({
    list_claim_files: () => FILES,
    get_patient: () => ({ id: "p1", name: "Mary O'Neil" }),
    delete_claim_file: () => null,
    open_claim_folder: () => null,
    ...handlers,
  });
  render(
    <I18nProvider>
      <MemoryRouter initialEntries={[address]}>
        <Routes>
          <Route path="/claim/files" element={<ClaimFilesPage />} />
        </Routes>
      </MemoryRouter>
    </I18nProvider>,
  );
  return host;
}

afterEach(() => {
  removeHost();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("ClaimFilesPage", () => {
  it("lists the patient's files newest first with size, time, count and folder", async () => {
    renderAt("/claim/files?patientId=p1");
    const cards = await screen.findAllByTestId("claim-file");
    expect(cards.map((c) => c.textContent)).toEqual([
      expect.stringContaining("837P_Mary_ONeil_20240305.x12"),
      expect.stringContaining("superbill_2024-03-05.pdf"),
    ]);
    expect(cards[0]!.textContent).toContain("1023 B · ");
    expect(cards[1]!.textContent).toContain("2.0 KB · ");
    expect(screen.getByTestId("file-count").textContent).toBe("2 files");
    expect(screen.getByTestId("folder").textContent).toBe("/data/claims/p1");
    expect(screen.getByRole("link", { name: "Mary O'Neil" }).getAttribute("href")).toBe(
      "/patients/detail?id=p1",
    );
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("shows File created for four seconds after a claim was made", async () => {
    // The clock moves only when the test moves it, so the machine's speed never shortens the notice.
    vi.useFakeTimers();
    renderAt("/claim/files?patientId=p1&created=837P_Mary_ONeil_20240305.x12");
    // The answers and the renders they bring, with no time passing.
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByRole("status").textContent).toBe("File created");
    act(() => vi.advanceTimersByTime(NOTICE_MS - 100));
    expect(screen.queryByRole("status")).not.toBeNull();
    act(() => vi.advanceTimersByTime(200));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("deletes a file after confirmation and keeps the other", async () => {
    const host = renderAt("/claim/files?patientId=p1");
    const user = userEvent.setup();
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    await screen.findAllByTestId("claim-file");

    await user.click(screen.getAllByRole("button", { name: "Delete" })[0]!);
    expect(confirm).toHaveBeenLastCalledWith("Delete this file?");
    expect(host.called("delete_claim_file")).toHaveLength(0);
    expect(screen.getAllByTestId("claim-file")).toHaveLength(2);

    await user.click(screen.getAllByRole("button", { name: "Delete" })[0]!);
    expect(host.called("delete_claim_file")).toEqual([
      { cmd: "delete_claim_file", args: { patientId: "p1", filename: "837P_Mary_ONeil_20240305.x12" } },
    ]);
    expect(screen.getAllByTestId("claim-file").map((c) => c.textContent)).toEqual([
      expect.stringContaining("superbill"),
    ]);
    expect(screen.getByTestId("file-count").textContent).toBe("1 file");
    expect(host.called("list_claim_files")).toHaveLength(1);
  });

  it("keeps the file listed when the host cannot delete it", async () => {
    renderAt("/claim/files?patientId=p1", {
      delete_claim_file: () => {
        throw "Permission denied (os error 13)";
      },
    });
    const user = userEvent.setup();
    vi.spyOn(window, "confirm").mockReturnValue(true);
    await screen.findAllByTestId("claim-file");
    await user.click(screen.getAllByRole("button", { name: "Delete" })[0]!);
    expect(screen.getAllByTestId("claim-file")).toHaveLength(2);
  });

  it("opens the folder, also with no files yet", async () => {
    const host = renderAt("/claim/files?patientId=p1", { list_claim_files: () => [] });
    const user = userEvent.setup();
    expect(await screen.findByText("No claim files generated yet")).toBeTruthy();
    expect(screen.getByTestId("file-count").textContent).toBe("0 files");
    expect(screen.getByTestId("folder").textContent).toBe("");
    await user.click(screen.getByRole("button", { name: "Open Folder" }));
    expect(host.called("open_claim_folder")).toEqual([
      { cmd: "open_claim_folder", args: { patientId: "p1" } },
    ]);
  });

  it("shows the empty list without a message when loading fails", async () => {
    renderAt("/claim/files?patientId=p1", {
      list_claim_files: () => {
        throw "Permission denied (os error 13)";
      },
    });
    expect(await screen.findByText("No claim files generated yet")).toBeTruthy();
    expect(screen.queryByText(/Permission denied/)).toBeNull();
  });

  it("needs a patient id", async () => {
    const host = renderAt("/claim/files");
    expect(await screen.findByText("Missing patient ID")).toBeTruthy();
    expect(host.calls).toHaveLength(0);
  });
});
