// Lint rules for the UI, with the import zones that keep its rooms apart:
//   shared rooms (api, host, i18n, theme, layout, ui, lib, records, x12) ← features (every other folder) ← app (src/*.tsx)
// A shared room never imports a feature or the app; a feature imports another feature only through that
// feature's index.ts and never imports the app. src/test holds test support and may import anything.
import { readdirSync } from "node:fs";
import js from "@eslint/js";
import globals from "globals";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";
import { literalText } from "./eslint.literal.js";

const SHARED = ["api", "host", "i18n", "theme", "layout", "ui", "lib", "records", "x12"];
const TEST_SUPPORT = "test";
const APP = "(routes|App|main)";

const rooms = readdirSync(new URL("./src", import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && entry.name !== TEST_SUPPORT)
  .map((entry) => entry.name);
const features = rooms.filter((room) => !SHARED.includes(room));

// Files sit at most this many folders below their room; each depth gets its own "../" prefix.
const MAX_DEPTH = 4;

function zone(room, depth) {
  const up = "(\\.\\./){" + depth + "}";
  const others = features.filter((feature) => feature !== room).join("|");
  const patterns = [{ regex: `^${up}${APP}$`, message: "Only the app imports routes, App and main." }];
  if (SHARED.includes(room)) {
    patterns.push({
      regex: `^${up}(${features.join("|")})(/|$)`,
      message: "A shared room never imports a feature; pass what it needs in from routes.tsx.",
    });
  } else if (others !== "") {
    patterns.push({
      regex: `^${up}(${others})/`,
      message: "Import another feature only through its index.ts.",
    });
  }
  return {
    files: [`src/${room}/${"*/".repeat(depth - 1)}*.{ts,tsx}`],
    rules: { "no-restricted-imports": ["error", { patterns }] },
  };
}

const zones = rooms.flatMap((room) => Array.from({ length: MAX_DEPTH }, (_, i) => zone(room, i + 1)));

export default tseslint.config(
  { ignores: ["dist/**", "node_modules/**", "art/**", "public/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx,js,mjs}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
    linterOptions: { reportUnusedDisableDirectives: "error" },
  },
  // X12 cleaning and its tests match control characters on purpose.
  { files: ["src/x12/**"], rules: { "no-control-regex": "off" } },
  literalText,
  ...zones,
);
