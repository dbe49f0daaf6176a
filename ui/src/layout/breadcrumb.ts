import { createContext, useContext, useLayoutEffect } from "react";

export interface BreadcrumbItem {
  label: string;
  to?: string;
}

export interface BreadcrumbValue {
  breadcrumb: BreadcrumbItem[];
  setBreadcrumb: (items: BreadcrumbItem[]) => void;
}

export const BreadcrumbContext = createContext<BreadcrumbValue>({ breadcrumb: [], setBreadcrumb: () => {} });

/** A page calls this on every render with its trail; the trail is emptied when the page leaves. */
export function useBreadcrumb(items: BreadcrumbItem[]): void {
  const { setBreadcrumb } = useContext(BreadcrumbContext);
  const json = JSON.stringify(items);
  // Set before the page is first drawn: a trail that arrived a frame later would push the page down
  // under the pointer (and under a click aimed at where a button was a moment ago).
  useLayoutEffect(() => {
    setBreadcrumb(JSON.parse(json) as BreadcrumbItem[]);
    return () => setBreadcrumb([]);
  }, [json, setBreadcrumb]);
}

export function useBreadcrumbTrail(): BreadcrumbItem[] {
  return useContext(BreadcrumbContext).breadcrumb;
}
