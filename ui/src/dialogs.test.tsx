import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { I18nProvider } from "./i18n";
import { KnowledgeDetailModal } from "./knowledge/KnowledgeDetailModal";
import { ConfirmDialog } from "./layout/ConfirmDialog";
import { PatientForm } from "./patients/PatientForm";
import { fakeService } from "./test/fakes";

const esc = () => fireEvent.keyDown(document, { key: "Escape" });

describe("Esc closes a dialog as its backdrop does", () => {
  it("leaves the patient form without saving", () => {
    fakeService();
    const onSave = vi.fn(() => Promise.resolve());
    const onClose = vi.fn();
    render(
      <I18nProvider>
        <PatientForm mode="create" onSave={onSave} onClose={onClose} />
      </I18nProvider>,
    );
    fireEvent.change(screen.getByLabelText(/First Name/), { target: { value: "Ann" } });
    fireEvent.keyDown(document, { key: "Enter" });
    expect(onClose).not.toHaveBeenCalled();
    esc();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSave).not.toHaveBeenCalled();
  });

  it("cancels the confirmation, and closes only the top dialog when two are open", () => {
    fakeService({ "GET /herbs/": { status: 200, body: [{ id: 1, name_cn: "黄芪" }] } });
    const onConfirm = vi.fn();
    function Both() {
      const [detail, setDetail] = useState(true);
      const [confirm, setConfirm] = useState(true);
      return (
        <I18nProvider>
          {confirm && (
            <ConfirmDialog message="Delete?" onConfirm={onConfirm} onCancel={() => setConfirm(false)} />
          )}
          {detail && <KnowledgeDetailModal kind="herb" name="黄芪" onClose={() => setDetail(false)} />}
        </I18nProvider>
      );
    }
    render(<Both />);
    expect(screen.getAllByRole("dialog")).toHaveLength(2);
    esc();
    expect(screen.queryByTestId("knowledge-detail")).toBeNull();
    expect(screen.getByText("Delete?")).toBeTruthy();
    esc();
    expect(screen.queryAllByRole("dialog")).toHaveLength(0);
    expect(onConfirm).not.toHaveBeenCalled();
    esc();
  });
});
