import { useEffect, useRef, useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { api } from "../api";
import { invoke } from "../host";
import { useI18n } from "../i18n";
import { LanguageSwitch } from "../layout";
import { Notice } from "../ui";
import { failureText } from "../lib/failureText";
import { SERIF } from "../theme/fonts";
import { IconInput } from "./IconInput";
import { EyeIcon, EyeOffIcon, GoogleMark } from "./icons";
import { SITE_HOST, SITE_URL } from "./site";

type Mode = "login" | "signup";

function BrandPanel() {
  const { t } = useI18n();
  return (
    <div
      className="hidden md:flex flex-col justify-between shrink-0 p-6"
      data-testid="brand-panel"
      style={{
        width: 280,
        backgroundImage:
          "linear-gradient(to bottom, rgba(245,239,228,0.12), rgba(42,31,23,0.5)), url(/lgv-login-inkpainting.webp)",
        backgroundSize: "cover, cover",
        backgroundPosition: "center, center",
      }}
    >
      <div className="flex items-center gap-3">
        <img
          src="/logo-taiji.webp"
          alt=""
          width={40}
          height={40}
          style={{ width: 40, height: 40, filter: "drop-shadow(0 2px 4px rgba(0,0,0,0.25))" }}
        />
        <div>
          <div
            style={{ fontFamily: SERIF, color: "var(--text-on-dark)", fontSize: "1.125rem", fontWeight: 600 }}
          >
            {t("brand.title")}
          </div>
          <div style={{ fontSize: 10, color: "rgba(250,246,238,0.75)", letterSpacing: "0.08em" }}>
            {t("brand.subtitle")}
          </div>
        </div>
      </div>
      <div
        style={{
          color: "var(--text-on-dark)",
          fontFamily: SERIF,
          fontSize: "1rem",
          textShadow: "0 1px 4px rgba(0,0,0,0.45)",
        }}
      >
        {t("screen.tagline")}
      </div>
    </div>
  );
}

export function LoginPage() {
  const { t } = useI18n();
  const navigate = useNavigate();
  const [mode, setMode] = useState<Mode>("login");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [name, setName] = useState("");
  const [showPassword, setShowPassword] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [noteShown, setNoteShown] = useState(false);
  // Guards against a second submission before the disabled button has rendered.
  const running = useRef(false);

  useEffect(() => {
    if (!api.getToken()) return;
    let live = true;
    // A refused token is left for the route guard to judge.
    api.getMe().then(
      () => {
        if (live) navigate("/patients", { replace: true });
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [navigate]);

  const chooseMode = (next: Mode) => {
    setMode(next);
    setError("");
  };

  // One submission at a time: a second click before the button re-renders as disabled does nothing.
  const submit = async (e: FormEvent, work: () => Promise<void>, fallback: string) => {
    e.preventDefault();
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setError("");
    try {
      await work();
      navigate("/patients", { replace: true });
    } catch (failure) {
      setError(failureText(failure, fallback));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const signIn = (e: FormEvent) =>
    submit(
      e,
      async () => {
        await api.login(email, password);
      },
      "Login failed",
    );

  const register = (e: FormEvent) =>
    submit(
      e,
      async () => {
        await api.register({ email, password, name });
        await api.login(email, password);
      },
      "Registration failed",
    );

  const openWebSite = () => {
    const address = `${SITE_URL}/en`;
    invoke("plugin:shell|open", { path: address }).catch(() => {
      window.open(address, "_blank");
    });
    setNoteShown(true);
  };

  const tab = (which: Mode, label: string) => {
    const current = mode === which;
    return (
      <button
        type="button"
        role="tab"
        aria-selected={current}
        onClick={() => chooseMode(which)}
        className="pb-2"
        style={{
          color: current ? "var(--accent-seal)" : "var(--text-secondary)",
          borderBottom: current ? "2px solid var(--accent-seal)" : "2px solid transparent",
          fontWeight: current ? 600 : 500,
          fontSize: "0.9375rem",
        }}
      >
        {label}
      </button>
    );
  };

  const emailField = (
    <IconInput
      icon="mail"
      type="email"
      name="email"
      autoComplete="email"
      value={email}
      onChange={setEmail}
      placeholder={t("common.email")}
      required
    />
  );

  return (
    <div className="relative min-h-screen flex items-center justify-center overflow-auto p-4">
      <LanguageSwitch variant="page" />
      <div
        className="flex w-full overflow-hidden"
        style={{
          maxWidth: 720,
          minHeight: 480,
          background: "var(--bg-card)",
          border: "1px solid var(--border-hairline)",
          borderRadius: 16,
          boxShadow: "0 12px 48px rgba(42,31,23,0.18), 0 2px 8px rgba(42,31,23,0.08)",
        }}
      >
        <BrandPanel />
        <div className="flex-1 flex flex-col justify-center p-8 min-w-0">
          <div className="flex md:hidden items-center gap-2 mb-4" data-testid="brand-row">
            <img src="/logo-taiji.webp" alt="" width={32} height={32} style={{ width: 32, height: 32 }} />
            <span style={{ fontFamily: SERIF, fontWeight: 600 }}>{t("brand.title")}</span>
          </div>
          <h1 style={{ fontSize: "1.5rem", margin: 0 }}>{t("login.title")}</h1>
          <p className="mt-1 mb-5" style={{ fontSize: "0.8125rem", color: "var(--text-secondary)" }}>
            {t("login.subtitle")}
          </p>
          <div
            role="tablist"
            className="flex gap-6 mb-4"
            style={{ borderBottom: "1px solid var(--border-hairline)" }}
          >
            {tab("login", t("login.signIn"))}
            {tab("signup", t("login.signUp"))}
          </div>
          {error ? (
            <Notice
              tone="danger"
              className="lgv-text rounded-lg px-3 py-2 mb-3"
              style={{ fontSize: "0.8125rem" }}
            >
              {error}
            </Notice>
          ) : null}
          {mode === "login" ? (
            <form onSubmit={signIn} className="flex flex-col gap-3">
              {emailField}
              <IconInput
                icon="lock"
                type={showPassword ? "text" : "password"}
                name="password"
                autoComplete="current-password"
                value={password}
                onChange={setPassword}
                placeholder={t("common.password")}
                required
                trailing={
                  <button
                    type="button"
                    aria-label={showPassword ? t("screen.hidePassword") : t("screen.showPassword")}
                    onClick={() => setShowPassword((v) => !v)}
                    className="p-1"
                    style={{ color: "var(--text-muted)" }}
                  >
                    {showPassword ? <EyeOffIcon /> : <EyeIcon />}
                  </button>
                }
              />
              <button type="submit" className="lgv-btn lgv-btn-primary w-full" disabled={busy}>
                {busy ? "..." : t("login.submit")}
              </button>
            </form>
          ) : (
            <form onSubmit={register} className="flex flex-col gap-3">
              <IconInput
                icon="user"
                type="text"
                name="name"
                autoComplete="name"
                value={name}
                onChange={setName}
                placeholder={t("common.name")}
                required
              />
              {emailField}
              <IconInput
                icon="lock"
                type="password"
                name="password"
                autoComplete="new-password"
                value={password}
                onChange={setPassword}
                placeholder={t("common.password")}
                required
                minLength={8}
              />
              <button type="submit" className="lgv-btn lgv-btn-primary w-full" disabled={busy}>
                {busy ? "..." : t("login.register")}
              </button>
            </form>
          )}
          <div
            className="flex items-center gap-3 my-4"
            style={{ fontSize: "0.75rem", color: "var(--text-muted)" }}
          >
            <div className="flex-1 lgv-rule-top" />
            {t("common.or")}
            <div className="flex-1 lgv-rule-top" />
          </div>
          <button
            type="button"
            onClick={openWebSite}
            className="lgv-btn w-full"
            style={{
              background: "var(--bg-card)",
              border: "1px solid var(--border-soft)",
              color: "var(--text-primary)",
              fontWeight: 500,
            }}
          >
            <GoogleMark />
            {t("login.google")}
          </button>
          {noteShown ? (
            <div
              className="mt-3 rounded-md px-3 py-2"
              data-testid="google-note"
              style={{
                fontSize: 11,
                background: "var(--bg-sunk)",
                color: "var(--text-secondary)",
                border: "1px solid var(--border-hairline)",
              }}
            >
              {t("login.googleNote", { site: SITE_HOST })}
            </div>
          ) : null}
        </div>
      </div>
    </div>
  );
}
