import type { ReactNode } from "react";
import { LockIcon, MailIcon, UserIcon } from "./icons";

const ICONS = { mail: MailIcon, lock: LockIcon, user: UserIcon };

export interface IconInputProps {
  icon: keyof typeof ICONS;
  type: string;
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  required?: boolean;
  minLength?: number;
  trailing?: ReactNode;
  name?: string;
  autoComplete?: string;
}

export function IconInput({
  icon,
  type,
  value,
  onChange,
  placeholder,
  required,
  minLength,
  trailing,
  name,
  autoComplete,
}: IconInputProps) {
  const Icon = ICONS[icon];
  return (
    <div className="relative">
      <span className="absolute left-3 top-1/2 -translate-y-1/2 pointer-events-none text-(--text-muted)">
        <Icon />
      </span>
      <input
        className="lgv-input"
        style={{ paddingLeft: "2.25rem", paddingRight: trailing ? "2.5rem" : undefined }}
        type={type}
        name={name}
        autoComplete={autoComplete}
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        required={required}
        minLength={minLength}
        onChange={(e) => onChange(e.target.value)}
      />
      {trailing ? <span className="absolute right-2 top-1/2 -translate-y-1/2 flex">{trailing}</span> : null}
    </div>
  );
}
