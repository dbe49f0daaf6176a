// Every visible text goes through t(): no words written straight into JSX, its text attributes or the
// choices between two texts, outside the translation tables and the tests.
const WORDS = "/[A-Za-z\\u3400-\\u9fff]/";
const TEXT_ATTRIBUTES = "/^(aria-label|aria-description|title|placeholder|alt|label)$/";
export const literalText = {
  files: ["src/**/*.tsx"],
  ignores: ["src/i18n/**", "src/test/**", "src/**/test/**", "src/**/*.test.tsx"],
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
      ].map((selector) => ({
        selector,
        message: "Say a visible text through t() and the translation tables.",
      })),
    ],
  },
};
