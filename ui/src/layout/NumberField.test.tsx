import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { feeFromInput, unitsFromInput } from "../lib/billingCodes";
import { lengthFromInput } from "../lib/sessionDefaults";
import { NumberField } from "./NumberField";

function Probe({
  read,
  start,
  emptyStays,
}: {
  read: (text: string) => number;
  start: number;
  emptyStays?: boolean;
}) {
  const [value, setValue] = useState(start);
  return (
    <>
      <NumberField aria-label="n" value={value} read={read} onValue={setValue} emptyStays={emptyStays} />
      <output data-testid="read">{value}</output>
    </>
  );
}

// Each case: the rule, the starting number, the edits ("" empties the field, "blur" leaves it), then
// what the field shows and the number read at the end.
const cases: [string, (t: string) => number, number, string[], string, number, boolean?][] = [
  ["units emptied while edited stay empty, then take what is typed", unitsFromInput, 1, ["", "2"], "2", 2],
  ["units emptied and left read 1 and show it", unitsFromInput, 3, ["", "blur"], "1", 1],
  ["units typed 2 after emptying, left, read 2", unitsFromInput, 1, ["", "2", "blur"], "2", 2],
  ["a fee emptied reads 0 while the field stays empty", feeFromInput, 85, [""], "", 0],
  ["a fee emptied and left shows 0", feeFromInput, 85, ["", "blur"], "0", 0],
  ["a length emptied and left stays empty and reads 60", lengthFromInput, 45, ["", "blur"], "", 60, true],
  [
    "a length emptied, left and typed 45 reads 45",
    lengthFromInput,
    60,
    ["", "blur", "45", "blur"],
    "45",
    45,
    true,
  ],
];

describe("NumberField", () => {
  it.each(cases)("%s", (_, read, start, edits, shown, value, emptyStays) => {
    render(<Probe read={read} start={start} emptyStays={emptyStays} />);
    const field = screen.getByLabelText("n") as HTMLInputElement;
    for (const edit of edits) {
      if (edit === "blur") fireEvent.blur(field);
      else {
        fireEvent.focus(field);
        fireEvent.change(field, { target: { value: edit } });
      }
    }
    expect(field.value).toBe(shown);
    expect(screen.getByTestId("read").textContent).toBe(String(value));
    if (emptyStays && shown === "") expect(field.placeholder).toBe("60");
  });
});
