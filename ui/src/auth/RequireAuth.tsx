import type { ReactNode } from "react";
import { Navigate } from "react-router";
import { useAuth } from "./useAuth";
import { useI18n } from "../i18n";

export function RequireAuth({ children }: { children: ReactNode }) {
  const { t } = useI18n();
  const { loggedIn, loading } = useAuth();
  if (loading) {
    return <div className="flex items-center justify-center h-screen">{t("screen.loading")}</div>;
  }
  return loggedIn ? <>{children}</> : <Navigate to="/login" replace />;
}
