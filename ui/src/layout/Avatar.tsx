import { SERIF } from "../theme/fonts";

export interface AvatarProps {
  gender?: string | null;
  name?: string | null;
  size?: number;
  className?: string;
}

const PICTURES: Record<string, string> = { male: "/avatar-male.webp", female: "/avatar-female.webp" };

export function Avatar({ gender, name, size = 40, className = "" }: AvatarProps) {
  const picture = gender ? PICTURES[gender] : undefined;
  if (picture) {
    return (
      <img
        src={picture}
        alt=""
        width={size}
        height={size}
        className={`rounded-full object-cover shrink-0 ${className}`.trim()}
        style={{ width: size, height: size }}
      />
    );
  }
  const initial = name === undefined || name === null ? "?" : (Array.from(name)[0] ?? "");
  return (
    <div
      className={`rounded-full shrink-0 flex items-center justify-center ${className}`.trim()}
      style={{
        width: size,
        height: size,
        background: "var(--bg-sunk)",
        color: "var(--text-secondary)",
        fontWeight: 600,
        fontFamily: SERIF,
        fontSize: size * 0.4,
        lineHeight: 1,
      }}
    >
      {initial}
    </div>
  );
}
