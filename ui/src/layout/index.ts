export { AppLayout, type AppLayoutProps } from "./AppLayout";
export { AppHeader } from "./AppHeader";
export { PatientSidebar } from "./PatientSidebar";
export { Avatar, type AvatarProps } from "./Avatar";
export { Card, type CardProps } from "./Card";
export { ConfirmDialog, type ConfirmDialogProps } from "./ConfirmDialog";
export { Breadcrumbs } from "./Breadcrumbs";
export { BreadcrumbProvider } from "./BreadcrumbProvider";
export { useBreadcrumb, type BreadcrumbItem } from "./breadcrumb";
