import { describe, expect, it } from "vitest";
import { ESLint } from "eslint";
import { join } from "node:path";
import { literalText } from "../../eslint.literal.js";

const cwd = join(__dirname, "..", "..");
// The rule as the project configures it, on the plain JSX parser, so the check stays quick.
const eslint = new ESLint({
  cwd,
  overrideConfigFile: true,
  overrideConfig: [
    { files: ["**/*.tsx"], languageOptions: { parserOptions: { ecmaFeatures: { jsx: true } } } },
    literalText,
  ],
});

async function literalProblems(code: string, file = "src/patients/Example.tsx"): Promise<number> {
  const [result] = await eslint.lintText(code, { filePath: `${cwd}/${file}` });
  return result!.messages.filter((m) => m.ruleId === "no-restricted-syntax").length;
}

describe("the lint rule against literal texts in JSX", () => {
  it.each([
    ["a text child", `export const A = () => <p>Visit not found</p>;`, 1],
    ["a Chinese text child", `export const A = () => <p>暂无数据</p>;`, 1],
    ["a string child", `export const A = () => <p>{"Loading..."}</p>;`, 1],
    ["a choice between two texts", `export const A = (zh) => <p>{zh ? "草药" : "Herbs"}</p>;`, 2],
    ["a text attribute", `export const A = () => <button aria-label="Close" title="Details" />;`, 2],
    ["a template in a text attribute", `export const A = (n) => <input placeholder={\`Code \${n}\`} />;`, 1],
    ["texts through t()", `export const A = (t) => <p title={t("a.b")}>{t("a.c")}</p>;`, 0],
    ["signs and class names", `export const A = (on) => <p className={on ? "flex" : "hidden"}>✕ / ·</p>;`, 0],
  ])("%s", async (_, code, problems) => {
    expect(await literalProblems(code)).toBe(problems);
  });

  it("leaves the translation tables and tests alone", async () => {
    const code = `export const A = () => <p>Visit not found</p>;`;
    expect(await literalProblems(code, "src/i18n/Example.tsx")).toBe(0);
    expect(await literalProblems(code, "src/patients/Example.test.tsx")).toBe(0);
  });
});
