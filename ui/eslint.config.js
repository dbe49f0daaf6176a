// Lint rules for the UI, with the import zones that keep its rooms apart:
//   shared rooms (api, host, i18n, theme, layout, ui, lib, x12) ← features (every other folder) ← app (src/*.tsx)
// A shared room never imports a feature or the app; a feature imports another feature only through that
// feature's index.ts and never imports the app. src/test holds test support and may import anything.
import { readdirSync } from "node:fs";
import js from "@eslint/js";
import globals from "globals";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

const SHARED = ["api", "host", "i18n", "theme", "layout", "ui", "lib", "x12"];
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

// Every visible text goes through t(): no words written straight into JSX, its text attributes or the
// choices between two texts, outside the translation tables and the tests.
const WORDS = "/[A-Za-z\\u3400-\\u9fff]/";
const TEXT_ATTRIBUTES = "/^(aria-label|aria-description|title|placeholder|alt|label)$/";
const literalText = {
  files: ["src/**/*.tsx"],
  ignores: [
    "src/i18n/**",
    "src/test/**",
    "src/**/test/**",
    "src/**/*.test.tsx",
    // The previews draw the printed documents, which are English in both languages, word for word as the PDFs.
    "src/documents/reports/ReportPreview.tsx",
    "src/documents/letters/LetterPreview.tsx",
  ],
  rules: {
    "no-restricted-syntax": [
      "error",
      ...[
        `JSXText[value=${WORDS}]`,
        ...["JSXElement", "JSXFragment", `JSXAttribute[name.name=${TEXT_ATTRIBUTES}]`].flatMap((holder) =>
          [
            `Literal[value=${WORDS}]`,
            `ConditionalExpression > Literal[value=${WORDS}]`,
            `LogicalExpression > Literal[value=${WORDS}]`,
            `TemplateLiteral > TemplateElement[value.raw=${WORDS}]`,
          ].map((text) => `${holder} > JSXExpressionContainer > ${text}`),
        ),
        `JSXAttribute[name.name=${TEXT_ATTRIBUTES}] > Literal[value=${WORDS}]`,
      ].map((selector) => ({ selector, message: "Say a visible text through t() and the translation tables." })),
    ],
  },
};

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
