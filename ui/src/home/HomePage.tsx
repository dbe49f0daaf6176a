import { Link } from "react-router";
import { SERIF } from "../theme/fonts";
import { useI18n } from "../i18n";

const TILES = [
  { to: "/consultation", icon: "诊", label: "新建问诊", description: "AI辨证论治" },
  { to: "/patients", icon: "患", label: "患者管理", description: "本地患者档案" },
  { to: "/herbs", icon: "草", label: "本草查询", description: "药材检索" },
  { to: "/formulas", icon: "方", label: "方剂查询", description: "经典方剂库" },
];

export function HomePage() {
  const { t } = useI18n();
  return (
    <div className="mx-auto" style={{ maxWidth: "48rem", padding: "2rem" }}>
      <h1
        style={{
          fontSize: "1.875rem",
          fontWeight: 700,
          fontFamily: SERIF,
          color: "var(--accent-ink)",
          margin: 0,
        }}
      >
        {t("home.welcome")}
      </h1>
      <p className="mt-2 text-(--text-secondary)">{t("home.tagline")}</p>
      <div className="grid grid-cols-2 gap-4 mt-6">
        {TILES.map((tile) => (
          <Link
            key={tile.to}
            to={tile.to}
            className="flex items-center gap-4 hover:shadow-md transition-shadow"
            style={{
              background: "var(--bg-card)",
              border: "1px solid var(--border-soft)",
              borderRadius: "0.75rem",
              padding: "1.25rem",
            }}
          >
            <div
              className="flex items-center justify-center shrink-0 rounded-lg"
              style={{
                width: 48,
                height: 48,
                background: "var(--accent-ink)",
                color: "#fff",
                fontFamily: SERIF,
                fontSize: "1.25rem",
              }}
            >
              {tile.icon}
            </div>
            <div>
              <div style={{ fontWeight: 600, color: "var(--accent-ink)" }}>{tile.label}</div>
              <div style={{ fontSize: "0.875rem", color: "var(--text-secondary)" }}>{tile.description}</div>
            </div>
          </Link>
        ))}
      </div>
    </div>
  );
}
