import type { ReactNode } from "react";
import { Outlet, useLocation } from "react-router";
import { api, type UserProfile } from "../api";
import { useLoad } from "../lib/useLoad";
import { AppHeader } from "./AppHeader";
import { BreadcrumbProvider } from "./BreadcrumbProvider";
import { Breadcrumbs } from "./Breadcrumbs";
import { useBreadcrumbTrail } from "./breadcrumb";
import { PatientDirectoryProvider } from "./patientDirectory";
import { PatientSidebar } from "./PatientSidebar";
import { showsSidebar } from "./sidebarRules";

function BreadcrumbBar() {
  const trail = useBreadcrumbTrail();
  if (trail.length === 0) return null;
  return (
    <div
      style={{
        padding: "0.5rem 1.5rem",
        fontSize: "0.75rem",
        background: "var(--bg-card)",
        borderBottom: "1px solid var(--border-hairline)",
      }}
    >
      <Breadcrumbs items={trail} />
    </div>
  );
}

export interface AppLayoutProps {
  /** Shown at the right end of the row beside the main area (the diagnosis panel, given by the routes). */
  aside?: ReactNode;
}

export function AppLayout({ aside = null }: AppLayoutProps) {
  const { pathname } = useLocation();
  // A failure leaves the header without a name.
  const me = useLoad<UserProfile>(() => api.getMe(), []);
  const user = me.status === "ready" ? me.data : null;

  return (
    <BreadcrumbProvider>
      <PatientDirectoryProvider>
        <div className="relative flex flex-col h-screen">
          <div
            aria-hidden="true"
            className="absolute inset-0 pointer-events-none"
            style={{
              backgroundImage: "url(/mountains.webp)",
              backgroundPosition: "center",
              backgroundSize: "cover",
              backgroundRepeat: "no-repeat",
              opacity: 0.12,
            }}
          />
          <AppHeader user={user} />
          <div className="relative flex flex-1 min-h-0 overflow-hidden">
            {showsSidebar(pathname) ? <PatientSidebar /> : null}
            <main className="flex-1 min-w-0 overflow-y-auto">
              <BreadcrumbBar />
              <Outlet />
            </main>
            {aside}
          </div>
        </div>
      </PatientDirectoryProvider>
    </BreadcrumbProvider>
  );
}
