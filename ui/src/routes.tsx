import type { RouteObject } from "react-router";
import { Navigate } from "react-router";
import { AnalyticsPage } from "./analytics/AnalyticsPage";
import { LoginPage } from "./auth/LoginPage";
import { RequireAuth } from "./auth/RequireAuth";
import { ClaimFilesPage } from "./claims/ClaimFilesPage";
import { ClaimPage } from "./claims/ClaimPage";
import { ConsultationPage } from "./consultation/ConsultationPage";
import { DiagnosisPanelHost } from "./consultation/DiagnosisPanelHost";
import { LettersPage } from "./documents/LettersPage";
import { ReportsPage } from "./documents/ReportsPage";
import { HomePage } from "./home/HomePage";
import { AcupointsPage } from "./knowledge/AcupointsPage";
import { ClassicsPage } from "./knowledge/ClassicsPage";
import { FormulasPage } from "./knowledge/FormulasPage";
import { HerbsPage } from "./knowledge/HerbsPage";
import { KnowledgePage } from "./knowledge/KnowledgePage";
import { AppLayout } from "./layout/AppLayout";
import { PatientDetailPage } from "./patients/PatientDetailPage";
import { PatientsPage } from "./patients/PatientsPage";
import { VisitDetailPage } from "./patients/VisitDetailPage";
import { VisitsPage } from "./patients/VisitsPage";
import { SchedulePage } from "./plans/SchedulePage";
import { AccountPage } from "./settings/AccountPage";
import { SettingsPage } from "./settings/SettingsPage";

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
  { path: "knowledge", element: <KnowledgePage /> },
  { path: "herbs", element: <HerbsPage /> },
  { path: "formulas", element: <FormulasPage /> },
  { path: "acupoints", element: <AcupointsPage /> },
  { path: "analytics", element: <AnalyticsPage /> },
  { path: "classics", element: <ClassicsPage /> },
  { path: "reports", element: <ReportsPage /> },
  { path: "letters", element: <LettersPage /> },
  { path: "claim", element: <ClaimPage /> },
  { path: "claim/files", element: <ClaimFilesPage /> },
  { path: "settings", element: <SettingsPage /> },
  { path: "account", element: <AccountPage /> },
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
