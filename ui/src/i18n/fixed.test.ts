import { describe, expect, it } from "vitest";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { translations } from "./translations";

describe("fixedText", () => {
  it("is asked only for keys whose two texts read the same", () => {
    const wrong: string[] = [];
    const walk = (dir: string) => {
      for (const name of readdirSync(dir)) {
        const path = join(dir, name);
        if (statSync(path).isDirectory()) walk(path);
        else if (/\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name)) {
          for (const m of readFileSync(path, "utf8").matchAll(/\bfixedText\(\s*"([^"]+)"/g)) {
            const en = translations.en.get(m[1]!);
            if (en === undefined || en !== translations.zh.get(m[1]!)) wrong.push(`${name}: ${m[1]}`);
          }
        }
      }
    };
    walk(join(__dirname, ".."));
    expect(wrong).toEqual([]);
  });
});
