import { describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { useState } from "react";
import { Avatar } from "./Avatar";
import { Breadcrumbs } from "./Breadcrumbs";
import { BreadcrumbProvider } from "./BreadcrumbProvider";
import { useBreadcrumb, useBreadcrumbTrail, type BreadcrumbItem } from "./breadcrumb";
import { Card } from "./Card";
import { ConfirmDialog } from "./ConfirmDialog";
import { failureText } from "../lib/failureText";
import { ApiError } from "../api";
import { I18nProvider } from "../i18n";
import { fakeHost, fakeService, me, renderAt, where } from "../test/fakes";

describe("Avatar", () => {
  it.each([
    ["male", "Li", "img", "/avatar-male.webp"],
    ["female", "Li", "img", "/avatar-female.webp"],
    ["other", "Wang", "text", "W"],
    [null, "王小明", "text", "王"],
    ["other", "", "text", ""],
    [null, undefined, "text", "?"],
  ])("gender %s, name %s", (gender, name, kind, expected) => {
    const { container } = render(<Avatar gender={gender} name={name} size={30} className="extra" />);
    const el = container.firstElementChild as HTMLElement;
    expect(el.className).toContain("extra");
    if (kind === "img") expect(el.getAttribute("src")).toBe(expected);
    else {
      expect(el.textContent).toBe(expected);
      expect(el.style.fontSize).toBe("12px");
    }
  });
});

describe("Breadcrumbs", () => {
  const renderTrail = (items: BreadcrumbItem[]) =>
    render(
      <MemoryRouter>
        <Breadcrumbs items={items} />
      </MemoryRouter>,
    );

  it("renders one item as plain text without a separator", () => {
    const { container } = renderTrail([{ label: "Patients", to: "/patients" }]);
    expect(container.querySelector("a")).toBeNull();
    expect(container.textContent).toBe("Patients");
  });

  it("links every item with an address but the last", () => {
    const { container } = renderTrail([
      { label: "Patients", to: "/patients" },
      { label: "Li Wei" },
      { label: "Visit", to: "/x" },
    ]);
    expect(screen.getByRole("navigation", { name: "breadcrumb" })).toBeTruthy();
    expect([...container.querySelectorAll("a")].map((a) => a.textContent)).toEqual(["Patients"]);
    expect(container.textContent).toBe("Patients/Li Wei/Visit");
  });
});

describe("Card", () => {
  it.each([
    ["tight", "1rem"],
    ["none", "0px"],
    ["normal", "1.25rem"],
  ] as const)("padding %s", (padding, css) => {
    const { container } = render(<Card padding={padding}>body</Card>);
    expect((container.firstElementChild!.firstElementChild as HTMLElement).style.padding).toBe(css);
  });

  it("shows a head row with the accent colour and passes attributes on", () => {
    const { container } = render(
      <Card accent="seal" title="Plan" action={<button>x</button>} className="mine" data-testid="c">
        body
      </Card>,
    );
    const card = screen.getByTestId("c");
    expect(card.className).toBe("lgv-card mine");
    expect(screen.getByText("Plan").style.color).toBe("var(--accent-seal)");
    expect(container.textContent).toBe("Planxbody");
  });
});

describe("ConfirmDialog", () => {
  it("cancels on the overlay and the cancel button, not inside the box", () => {
    const onCancel = vi.fn();
    const onConfirm = vi.fn();
    render(
      <I18nProvider>
        <ConfirmDialog message={"Delete?\nReally"} onConfirm={onConfirm} onCancel={onCancel} danger />
      </I18nProvider>,
    );
    const overlay = screen.getByRole("dialog");
    fireEvent.click(screen.getByText(/Delete\?/));
    expect(onCancel).not.toHaveBeenCalled();
    fireEvent.click(overlay);
    expect(onCancel).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByText("Cancel"));
    expect(onCancel).toHaveBeenCalledTimes(2);
    const confirm = screen.getByText("Confirm");
    expect(confirm.style.background).toBe("var(--status-danger)");
    fireEvent.click(confirm);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(overlay.style.zIndex).toBe("60");
  });
});

describe("useBreadcrumb", () => {
  function Trail() {
    const trail = useBreadcrumbTrail();
    return <div data-testid="trail">{JSON.stringify(trail)}</div>;
  }
  function Page({ label }: { label: string }) {
    useBreadcrumb([{ label: "Patients", to: "/patients" }, { label }]);
    return null;
  }
  function Host() {
    const [label, setLabel] = useState("A");
    const [shown, setShown] = useState(true);
    return (
      <BreadcrumbProvider>
        <Trail />
        {shown ? <Page label={label} /> : null}
        <button onClick={() => setLabel("B")}>rename</button>
        <button onClick={() => setShown(false)}>leave</button>
      </BreadcrumbProvider>
    );
  }

  it("sets, replaces and clears the trail", () => {
    render(<Host />);
    const trail = () => JSON.parse(screen.getByTestId("trail").textContent!) as BreadcrumbItem[];
    expect(trail().map((i) => i.label)).toEqual(["Patients", "A"]);
    act(() => screen.getByText("rename").click());
    expect(trail().map((i) => i.label)).toEqual(["Patients", "B"]);
    act(() => screen.getByText("leave").click());
    expect(trail()).toEqual([]);
  });

  it("does nothing outside a provider", () => {
    expect(() => render(<Page label="x" />)).not.toThrow();
  });
});

describe("failureText", () => {
  it.each([
    ["host text", "FOREIGN KEY constraint failed", "FOREIGN KEY constraint failed"],
    ["empty text", "", "fallback"],
    ["ApiError", new ApiError("Invalid credentials", 401), "Invalid credentials"],
    ["network error", new TypeError("Load failed"), "Load failed"],
    ["error without message", new Error(""), "fallback"],
    ["message-like object", { message: "boom" }, "boom"],
    ["null", null, "fallback"],
    ["number", 42, "fallback"],
  ])("%s", (_name, failure, expected) => expect(failureText(failure, "fallback")).toBe(expected));
});

describe("AppHeader", () => {
  async function at(path: string) {
    localStorage.setItem("lgv_token", "good");
    const service = fakeService({ "GET /auth/me": { status: 200, body: me } });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt(path);
    await screen.findByTestId("user-name");
    return service;
  }
  const active = () =>
    [...document.querySelectorAll("header nav a")]
      .filter((a) => a.getAttribute("aria-current") === "page")
      .map((a) => a.textContent);

  it.each([
    ["/patients", ["Patients"]],
    ["/patients/detail?id=1", ["Patients"]],
    ["/schedule", ["Appointments"]],
    ["/herbs", ["Knowledge"]],
    ["/acupoints", ["Knowledge"]],
    ["/classics", []],
    ["/analytics", []],
    ["/home", []],
  ])("on %s the active link is %o", async (path, expected) => {
    await at(path);
    expect(active()).toEqual(expected);
  });

  it("shows the practitioner's name as text, switches language and logs out without a request", async () => {
    const { fetcher } = await at("/patients");
    expect(screen.getByTestId("user-name").textContent).toBe("Dr. Lin Qing");
    act(() => screen.getByTitle("简体中文").click());
    expect(screen.getByText("退出登录")).toBeTruthy();
    expect(document.documentElement.lang).toBe("zh-CN");
    const before = fetcher.mock.calls.length;
    act(() => screen.getByText("退出登录").click());
    expect(where.path).toBe("/login");
    expect(where.action).toBe("REPLACE");
    expect(localStorage.getItem("lgv_token")).toBeNull();
    expect(fetcher.mock.calls.length).toBe(before);
    expect(await screen.findByRole("heading", { name: "登录到青岚" })).toBeTruthy();
  });

  it("renders a name holding markup as text", async () => {
    localStorage.setItem("lgv_token", "good");
    fakeService({ "GET /auth/me": { status: 200, body: { ...me, name: "<img src=x onerror=alert(1)>" } } });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt("/patients");
    const name = await screen.findByTestId("user-name");
    expect(name.textContent).toBe("<img src=x onerror=alert(1)>");
    expect(name.querySelector("img")).toBeNull();
  });

  it("without a profile shows no name", async () => {
    localStorage.setItem("lgv_token", "good");
    let first = true;
    fakeService({
      "GET /auth/me": () => {
        if (first) {
          first = false;
          return { status: 200, body: me };
        }
        return { status: 500 };
      },
    });
    fakeHost({ list_patients: [], list_sessions_in_range: [] });
    renderAt("/patients");
    await screen.findByTestId("patients-page");
    await new Promise((r) => setTimeout(r, 20));
    expect(screen.queryByTestId("user-name")).toBeNull();
  });
});
