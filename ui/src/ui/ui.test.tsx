import { describe, expect, it, vi } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { I18nProvider } from "../i18n";
import { ChoiceGroup, CloseButton, Dialog, DialogTitle, Notice, ResultsList } from ".";

const esc = () => fireEvent.keyDown(document, { key: "Escape" });

describe("Dialog", () => {
  it("is named by its title, stacks by layer and closes on Esc and on the backdrop only", () => {
    const onClose = vi.fn();
    render(
      <Dialog onClose={onClose} layer="confirm" cardTestId="card">
        <DialogTitle>Move session</DialogTitle>
        <p>inside</p>
      </Dialog>,
    );
    const dialog = screen.getByRole("dialog", { name: "Move session" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(dialog.style.zIndex).toBe("60");
    fireEvent.click(screen.getByText("inside"));
    fireEvent.click(screen.getByTestId("card"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(dialog);
    esc();
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("keeps a form open on a backdrop click when told to, and takes a label when it has no title", () => {
    const onClose = vi.fn();
    render(
      <Dialog onClose={onClose} closeOnBackdrop={false} label="Plan">
        <p>form</p>
      </Dialog>,
    );
    fireEvent.click(screen.getByRole("dialog", { name: "Plan" }));
    expect(onClose).not.toHaveBeenCalled();
    esc();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("closes only the top one of two open dialogs", () => {
    function Two() {
      const [outer, setOuter] = useState(true);
      const [inner, setInner] = useState(true);
      return (
        <>
          {outer && (
            <Dialog onClose={() => setOuter(false)} label="outer">
              <p>outer</p>
            </Dialog>
          )}
          {inner && (
            <Dialog onClose={() => setInner(false)} layer="reference" label="inner">
              <p>inner</p>
            </Dialog>
          )}
        </>
      );
    }
    render(<Two />);
    esc();
    expect(screen.queryByText("inner")).toBeNull();
    expect(screen.getByText("outer")).toBeTruthy();
    esc();
    expect(screen.queryAllByRole("dialog")).toHaveLength(0);
  });

  it("has a close button named Close in both languages", () => {
    localStorage.setItem("lgv_locale", "zh");
    const onClick = vi.fn();
    render(
      <I18nProvider>
        <CloseButton onClick={onClick} />
      </I18nProvider>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(onClick).toHaveBeenCalledTimes(1);
    localStorage.removeItem("lgv_locale");
  });
});

describe("Notice", () => {
  it.each([
    ["danger", false, "alert", "var(--status-danger)"],
    ["warn", false, "status", "var(--status-warn)"],
    ["success", false, "status", "var(--status-success)"],
    ["warn", true, null, "var(--status-warn)"],
  ] as const)("%s (quiet %s) has the role %s and its tone's colour", (tone, quiet, role, colour) => {
    render(
      <Notice tone={tone} quiet={quiet} data-testid="n">
        text
      </Notice>,
    );
    const box = screen.getByTestId("n");
    expect(box.getAttribute("role")).toBe(role);
    expect(box.style.color).toBe(colour);
  });

  it("floats as a toast above the page, a success on the solid colour", () => {
    render(
      <Notice tone="success" toast data-testid="n">
        Saved
      </Notice>,
    );
    const box = screen.getByTestId("n");
    expect(box.style.zIndex).toBe("40");
    expect(box.style.background).toBe("var(--status-success)");
    expect(box.className).toContain("lgv-toast");
  });
});

describe("ChoiceGroup", () => {
  it("presses only the chosen button and reports a new choice", () => {
    const onChange = vi.fn();
    render(
      <ChoiceGroup
        choices={[
          { value: 1, label: "one" },
          { value: 2, label: "two" },
        ]}
        value={2}
        onChange={onChange}
      />,
    );
    expect(screen.getByText("one").getAttribute("aria-pressed")).toBe("false");
    expect(screen.getByText("two").getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByText("one"));
    expect(onChange).toHaveBeenCalledWith(1);
  });
});

describe("ResultsList", () => {
  function List({
    list,
    loading = false,
    failure,
  }: {
    list: string[];
    loading?: boolean;
    failure?: unknown;
  }) {
    const [open, setOpen] = useState<string | null>(null);
    return (
      <ResultsList
        list={list}
        loading={loading}
        failure={failure}
        failureFallback="Search failed"
        loadingText="Loading"
        emptyText="Nothing"
        idOf={(s) => s}
        open={open}
        onOpen={setOpen}
      >
        {(item, isOpen, toggle) => (
          <button key={item} type="button" aria-expanded={isOpen} onClick={toggle}>
            {item}
          </button>
        )}
      </ResultsList>
    );
  }

  it.each([
    ["loading", { list: [], loading: true }, "Loading"],
    ["empty", { list: [] }, "Nothing"],
    ["failed with no message", { list: [], failure: {} }, "Search failed"],
  ])("shows the %s line", (_, props, text) => {
    render(<List {...props} />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("keeps the old list under a failure and unfolds one entry at a time", () => {
    render(<List list={["a", "b"]} failure="offline" />);
    expect(screen.getByRole("alert").textContent).toBe("offline");
    fireEvent.click(screen.getByText("a"));
    fireEvent.click(screen.getByText("b"));
    expect(screen.getByText("a").getAttribute("aria-expanded")).toBe("false");
    expect(screen.getByText("b").getAttribute("aria-expanded")).toBe("true");
    fireEvent.click(screen.getByText("b"));
    expect(screen.getByText("b").getAttribute("aria-expanded")).toBe("false");
  });
});
