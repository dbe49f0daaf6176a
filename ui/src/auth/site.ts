// The maker's web site, fixed at build time like the service address.
const raw = ((import.meta.env.VITE_SITE_URL as string | undefined) ?? "").trim();

export const SITE_URL = (raw || "https://lingvale.example").replace(/\/+$/, "");
export const SITE_HOST = SITE_URL.replace(/^https?:\/\//, "");
