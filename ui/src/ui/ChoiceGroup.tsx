import type { ReactNode } from "react";

export interface Choice<T> {
  value: T;
  label: ReactNode;
}

export interface ChoiceGroupProps<T> {
  choices: readonly Choice<T>[];
  value: T;
  onChange: (value: T) => void;
  labelledBy?: string;
  className?: string;
  buttonClassName?: string;
}

/** Buttons of which one is chosen: the chosen one is pressed (aria-pressed) and drawn in ink. */
export function ChoiceGroup<T extends string | number>({
  choices,
  value,
  onChange,
  labelledBy,
  className = "flex gap-2",
  buttonClassName = "",
}: ChoiceGroupProps<T>) {
  return (
    <div className={className} role="group" aria-labelledby={labelledBy}>
      {choices.map((choice) => (
        <button
          key={choice.value}
          type="button"
          className={`lgv-btn lgv-choice ${buttonClassName}`.trimEnd()}
          aria-pressed={choice.value === value}
          onClick={() => onChange(choice.value)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}
