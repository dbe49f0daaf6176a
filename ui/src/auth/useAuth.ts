import { useEffect, useState } from "react";
import { api } from "../api";

export interface AuthState {
  loggedIn: boolean;
  loading: boolean;
}

// A reload or navigation away cancels the check in flight; that cancellation says nothing about the
// token, so it must not sign the practitioner out.
let pageLeaving = false;
if (typeof window !== "undefined") {
  const leave = () => {
    pageLeaving = true;
  };
  window.addEventListener("beforeunload", leave);
  window.addEventListener("pagehide", leave);
  window.addEventListener("pageshow", () => {
    pageLeaving = false;
  });
}

/** Proves the stored token once per mount; any failure forgets it, unless the page is being left. */
export function useAuth(): AuthState {
  const [state, setState] = useState<AuthState>({ loggedIn: false, loading: true });

  useEffect(() => {
    let live = true;
    if (!api.getToken()) {
      setState({ loggedIn: false, loading: false });
      return;
    }
    api.getMe().then(
      () => {
        if (live) setState({ loggedIn: true, loading: false });
      },
      () => {
        if (pageLeaving) return;
        api.clearToken();
        if (live) setState({ loggedIn: false, loading: false });
      },
    );
    return () => {
      live = false;
    };
  }, []);

  return state;
}
