import { describe, expect, it } from "vitest";
import { ESLint } from "eslint";
import { join } from "node:path";

const cwd = join(__dirname, "..", "..");

async function literalProblems(code: string, file = "src/patients/Example.tsx"): Promise<number> {
  const eslint = new ESLint({ cwd });
  const [result] = await eslint.lintText(code, { filePath: `${cwd}/${file}` });
  return result!.messages.filter((m) => m.ruleId === "no-restricted-syntax").length;
}

describe("the lint rule against literal texts in JSX", () => {
  it.each([
    ["a text child", `export const A = () => <p>Visit not found</p>;`, 1],
    ["a Chinese text child", `export const A = () => <p>暂无数据</p>;`, 1],
    ["a string child", `export const A = () => <p>{"Loading..."}</p>;`, 1],
    ["a choice between two texts", `export const A = (zh: boolean) => <p>{zh ? "草药" : "Herbs"}</p>;`, 2],
    ["a text attribute", `export const A = () => <button aria-label="Close" title="Details" />;`, 2],
    ["a template in a text attribute", `export const A = (n: number) => <input placeholder={\`Code \${n}\`} />;`, 1],
    ["texts through t()", `declare const t: (k: string) => string; export const A = () => <p title={t("a.b")}>{t("a.c")}</p>;`, 0],
    ["signs and class names", `export const A = (on: boolean) => <p className={on ? "flex" : "hidden"}>✕ / ·</p>;`, 0],
  ])("%s", async (_, code, problems) => {
    expect(await literalProblems(code)).toBe(problems);
  });

  it("leaves the translation tables and tests alone", async () => {
    const code = `export const A = () => <p>Visit not found</p>;`;
    expect(await literalProblems(code, "src/i18n/Example.tsx")).toBe(0);
    expect(await literalProblems(code, "src/patients/Example.test.tsx")).toBe(0);
  });
});
