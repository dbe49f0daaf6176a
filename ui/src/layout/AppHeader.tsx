import { Link, useLocation, useNavigate } from "react-router";
import { api, type UserProfile } from "../api";
import { useI18n } from "../i18n";
import { SERIF } from "../theme/fonts";
import { GearIcon } from "./icons";
import { LanguageSwitch } from "./LanguageSwitch";

const KNOWLEDGE_PREFIXES = ["/knowledge", "/herbs", "/formulas", "/acupoints"];

const NAV: { to: string; key: string; prefixes: string[] }[] = [
  { to: "/patients", key: "nav.patients", prefixes: ["/patients"] },
  { to: "/schedule", key: "nav.schedule", prefixes: ["/schedule"] },
  { to: "/knowledge", key: "nav.knowledge", prefixes: KNOWLEDGE_PREFIXES },
  { to: "/account", key: "nav.account", prefixes: ["/account"] },
];

export function AppHeader({ user }: { user: UserProfile | null }) {
  const { t, locale } = useI18n();
  const { pathname } = useLocation();
  const navigate = useNavigate();

  const logOut = () => {
    api.clearToken();
    navigate("/login", { replace: true });
  };

  return (
    <header
      className="flex items-center shrink-0 relative"
      style={{
        height: 48,
        padding: "0 1.5rem",
        gap: "1.5rem",
        background: "#003A3A",
        borderBottom: "1px solid rgba(255,255,255,0.08)",
      }}
    >
      <Link to="/patients" className="flex items-center gap-2">
        <img
          src="/logo-taiji.webp"
          alt=""
          width={28}
          height={28}
          style={{ width: 28, height: 28, objectFit: "contain" }}
        />
        <span
          style={{ fontSize: "0.875rem", fontWeight: 600, fontFamily: SERIF, color: "var(--text-on-dark)" }}
        >
          {t("brand.title")}
        </span>
      </Link>
      <nav className="flex items-center gap-1">
        {NAV.map((item) => {
          const active = item.prefixes.some((p) => pathname.startsWith(p));
          return (
            <Link
              key={item.to}
              to={item.to}
              className="rounded-md px-3 py-1"
              aria-current={active ? "page" : undefined}
              style={{
                fontSize: "0.875rem",
                color: active ? "var(--text-on-dark)" : "rgba(250,246,238,0.55)",
                background: active ? "rgba(255,255,255,0.1)" : undefined,
                fontWeight: active ? 600 : 500,
                fontFamily: locale === "zh" ? SERIF : undefined,
              }}
            >
              {t(item.key)}
            </Link>
          );
        })}
      </nav>
      <div className="flex-1" />
      <div className="flex items-center" style={{ gap: "0.75rem" }}>
        <LanguageSwitch variant="header" />
        <Link
          to="/settings"
          title={t("nav.settings")}
          aria-label={t("nav.settings")}
          style={{ color: pathname === "/settings" ? "var(--text-on-dark)" : "rgba(250,246,238,0.5)" }}
        >
          <GearIcon size={16} />
        </Link>
        {user ? (
          <span
            className="text-right"
            style={{ fontSize: "0.75rem", color: "var(--text-on-dark)", fontWeight: 500 }}
            data-testid="user-name"
          >
            {user.name}
          </span>
        ) : null}
        <img
          src="/avatar-doctor.webp"
          alt=""
          width={28}
          height={28}
          className="rounded-full"
          style={{ width: 28, height: 28 }}
        />
        <button
          type="button"
          title={t("common.logout")}
          onClick={logOut}
          style={{ fontSize: "0.75rem", color: "rgba(250,246,238,0.5)" }}
        >
          {t("common.logout")}
        </button>
      </div>
    </header>
  );
}
