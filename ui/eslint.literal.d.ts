import type { Linter } from "eslint";

/** The lint rule that keeps literal texts out of JSX (see eslint.literal.js). */
export declare const literalText: Linter.Config;
