import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from "react";
import type { RouteObject } from "react-router";
import { Navigate } from "react-router";
import { useI18n } from "./i18n";
import { LoginPage } from "./auth/LoginPage";
import { RequireAuth } from "./auth/RequireAuth";
import { ConsultationPage } from "./consultation/ConsultationPage";
import { DiagnosisPanelHost } from "./consultation/DiagnosisPanelHost";
import { HomePage } from "./home/HomePage";
import { AppLayout } from "./layout/AppLayout";
import { PatientDetailPage } from "./patients/PatientDetailPage";
import { PatientsPage } from "./patients/PatientsPage";
import { VisitDetailPage } from "./patients/VisitDetailPage";
import { VisitsPage } from "./patients/VisitsPage";
import { SchedulePage } from "./plans/SchedulePage";

// The document, claim, knowledge, analytics and settings screens load with their route (the PDF and
// claim-file libraries, the reference tables), so the start script holds what a session opens with.
// Entering a documents route starts loading what its first PDF needs beside the page's own code.
const withDocumentTools =
  <M,>(load: () => Promise<M>) =>
  () => {
    void import("./documents/useDocumentSaver").then(
      (m) => m.preloadDocumentTools(),
      () => {},
    );
    return load();
  };
const ReportsPage = lazy(
  withDocumentTools(() => import("./documents/ReportsPage").then((m) => ({ default: m.ReportsPage }))),
);
const LettersPage = lazy(
  withDocumentTools(() => import("./documents/LettersPage").then((m) => ({ default: m.LettersPage }))),
);
const ClaimPage = lazy(() => import("./claims/ClaimPage").then((m) => ({ default: m.ClaimPage })));
const ClaimFilesPage = lazy(() =>
  import("./claims/ClaimFilesPage").then((m) => ({ default: m.ClaimFilesPage })),
);
const AnalyticsPage = lazy(() =>
  import("./analytics/AnalyticsPage").then((m) => ({ default: m.AnalyticsPage })),
);
const AcupointsPage = lazy(() =>
  import("./knowledge/AcupointsPage").then((m) => ({ default: m.AcupointsPage })),
);
const ClassicsPage = lazy(() =>
  import("./knowledge/ClassicsPage").then((m) => ({ default: m.ClassicsPage })),
);
const FormulasPage = lazy(() =>
  import("./knowledge/FormulasPage").then((m) => ({ default: m.FormulasPage })),
);
const HerbsPage = lazy(() => import("./knowledge/HerbsPage").then((m) => ({ default: m.HerbsPage })));
const KnowledgePage = lazy(() =>
  import("./knowledge/KnowledgePage").then((m) => ({ default: m.KnowledgePage })),
);
const AccountPage = lazy(() => import("./settings/AccountPage").then((m) => ({ default: m.AccountPage })));
const SettingsPage = lazy(() => import("./settings/SettingsPage").then((m) => ({ default: m.SettingsPage })));

function Loading() {
  const { t } = useI18n();
  return <div className="flex items-center justify-center h-full">{t("common.loading")}</div>;
}

function loaded(Screen: LazyExoticComponent<ComponentType>) {
  return (
    <Suspense fallback={<Loading />}>
      <Screen />
    </Suspense>
  );
}

/** Screens inside the sign-in guard and the layout; add a screen by adding its line here. */
export const guardedRoutes: RouteObject[] = [
  { index: true, element: <Navigate to="/patients" replace /> },
  { path: "home", element: <HomePage /> },
  { path: "patients", element: <PatientsPage /> },
  { path: "patients/detail", element: <PatientDetailPage /> },
  { path: "patients/:patientId/visits", element: <VisitsPage /> },
  { path: "patients/:patientId/visits/new", element: <ConsultationPage /> },
  { path: "patients/:patientId/visits/:visitId", element: <VisitDetailPage /> },
  { path: "consultation", element: <ConsultationPage /> },
  { path: "schedule", element: <SchedulePage /> },
  { path: "knowledge", element: loaded(KnowledgePage) },
  { path: "herbs", element: loaded(HerbsPage) },
  { path: "formulas", element: loaded(FormulasPage) },
  { path: "acupoints", element: loaded(AcupointsPage) },
  { path: "analytics", element: loaded(AnalyticsPage) },
  { path: "classics", element: loaded(ClassicsPage) },
  { path: "reports", element: loaded(ReportsPage) },
  { path: "letters", element: loaded(LettersPage) },
  { path: "claim", element: loaded(ClaimPage) },
  { path: "claim/files", element: loaded(ClaimFilesPage) },
  { path: "settings", element: loaded(SettingsPage) },
  { path: "account", element: loaded(AccountPage) },
];

// No catch-all: an address that matches nothing renders an empty page.
export const routes: RouteObject[] = [
  { path: "/login", element: <LoginPage /> },
  {
    path: "/",
    element: (
      <RequireAuth>
        <AppLayout aside={<DiagnosisPanelHost />} />
      </RequireAuth>
    ),
    children: guardedRoutes,
  },
];
