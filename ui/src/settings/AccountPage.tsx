import { useEffect, useState } from "react";
import { api, ApiError, type UserProfile } from "../api";
import { useI18n } from "../i18n";
import { Card, useBreadcrumb } from "../layout";
import { failureText, isUnreachable } from "../lib/failureText";

type State = { kind: "loading" } | { kind: "profile"; profile: UserProfile | null | undefined } | { kind: "failed"; text: string };

/**
 * A failure in its standard text form: the error's type name, ": " and its message. A refusal of the
 * service is a plain error to the user: "Error: " and the service's message.
 */
export function failureForm(failure: unknown): string {
  if (isUnreachable(failure)) return failureText(failure);
  if (failure instanceof ApiError) return `Error: ${failure.message}`;
  if (failure instanceof Error) return `${failure.name}: ${failure.message}`;
  return String(failure);
}

function InfoRow({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <span className="lgv-label">{label}</span>
      <span style={{ color: "var(--text-primary)" }}>{children}</span>
    </div>
  );
}

/** The signed-in account as the service reports it. */
export function AccountPage() {
  const { t } = useI18n();
  useBreadcrumb([{ label: t("nav.account") }]);
  const [state, setState] = useState<State>({ kind: "loading" });

  useEffect(() => {
    let live = true;
    api
      .getMe()
      .then((profile) => live && setState({ kind: "profile", profile }))
      .catch((failure: unknown) => live && setState({ kind: "failed", text: failureForm(failure) }));
    return () => {
      live = false;
    };
  }, []);

  if (state.kind === "loading") return <p className="p-6" style={{ color: "var(--text-secondary)" }}>{t("common.loading")}</p>;
  if (state.kind === "failed") return <p className="p-6">{state.text}</p>;
  const { profile } = state;
  if (!profile) return <p className="p-6">Not logged in</p>;

  return (
    <div className="mx-auto max-w-[56rem] p-6">
      <Card accent="ink" title={t("account.profile")}>
        <div className="grid grid-cols-2 gap-4">
          <InfoRow label={t("common.name")}>{profile.name}</InfoRow>
          <InfoRow label={t("common.email")}>{profile.email}</InfoRow>
          <InfoRow label={t("account.verified")}>
            {profile.is_verified ? (
              <span style={{ color: "var(--status-success)" }}>✓</span>
            ) : (
              <span style={{ color: "var(--status-warn)" }}>{t("account.notVerified")}</span>
            )}
          </InfoRow>
        </div>
      </Card>
    </div>
  );
}
