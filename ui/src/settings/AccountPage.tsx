import { api, ApiError, type UserProfile } from "../api";
import { useI18n } from "../i18n";
import { Card, useBreadcrumb } from "../layout";
import { failureText, isUnreachable } from "../lib/failureText";
import { useLoad } from "../lib/useLoad";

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
      <span className="text-(--text-primary)">{children}</span>
    </div>
  );
}

/** The signed-in account as the service reports it. */
export function AccountPage() {
  const { t } = useI18n();
  useBreadcrumb([{ label: t("nav.account") }]);
  const load = useLoad<UserProfile | null | undefined>(() => api.getMe(), []);

  if (load.status === "loading") return <p className="p-6 text-(--text-secondary)">{t("common.loading")}</p>;
  if (load.status === "failed") return <p className="p-6">{failureForm(load.error)}</p>;
  const profile = load.data;
  if (!profile) return <p className="p-6">{t("screen.notLoggedIn")}</p>;

  return (
    <div className="mx-auto max-w-[56rem] p-6">
      <Card accent="ink" title={t("account.profile")}>
        <div className="grid grid-cols-2 gap-4">
          <InfoRow label={t("common.name")}>{profile.name}</InfoRow>
          <InfoRow label={t("common.email")}>{profile.email}</InfoRow>
          <InfoRow label={t("account.verified")}>
            {profile.is_verified ? (
              <span className="text-(--status-success)">✓</span>
            ) : (
              <span className="text-(--status-warn)">{t("account.notVerified")}</span>
            )}
          </InfoRow>
        </div>
      </Card>
    </div>
  );
}
