import { useEffect, useState } from "react";
import { api } from "../api";

export interface AuthState {
  loggedIn: boolean;
  loading: boolean;
}

/** Proves the stored token once per mount; any failure forgets it. */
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
