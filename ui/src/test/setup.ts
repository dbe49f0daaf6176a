import { afterEach, vi } from "vitest";
import { cleanup } from "@testing-library/react";
import { api } from "../api";

afterEach(() => {
  cleanup();
  api.clearToken();
  localStorage.clear();
  delete window.__LGV__;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});
