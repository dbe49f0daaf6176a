import { useMemo } from "react";
import { api } from "../api";
import { useLoad } from "../lib/useLoad";

export interface Insurer {
  id: string;
  name: string;
  region?: string | null;
}

export interface InsurancePlan {
  id: string;
  name: string;
  plan_type?: string | null;
}

export function insurerLabel(insurer: Insurer): string {
  return insurer.region ? `${insurer.name} (${insurer.region})` : insurer.name;
}

export function planLabel(plan: InsurancePlan): string {
  return plan.plan_type ? `${plan.name} (${plan.plan_type})` : plan.name;
}

function normalise<T extends { id: unknown }>(reply: unknown): T[] {
  if (!Array.isArray(reply)) return [];
  return reply
    .filter((e): e is T => e !== null && typeof e === "object" && "id" in e)
    .map((e) => ({ ...e, id: String(e.id) }));
}

/** The service's insurers, asked once; empty on failure. */
export function useInsurers(): Insurer[] {
  const load = useLoad(() => api.getInsurers(), []);
  return useMemo(() => normalise<Insurer>(load.data), [load.data]);
}

/**
 * The plans of the chosen insurer; empty for none, while they load, or on failure. An answer for an
 * insurer that is no longer chosen is dropped, so the list never shows another insurer's plans.
 */
export function usePlans(insurerId: string): InsurancePlan[] {
  return usePlansOf(insurerId).plans;
}

/**
 * As `usePlans`, with the insurer whose answer the list is (null while it loads), so that a stored plan id
 * waits for its own insurer's list rather than the empty one shown in the meantime.
 */
export function usePlansOf(insurerId: string): { plans: InsurancePlan[]; settledFor: string | null } {
  const load = useLoad(
    async () => ({ insurer: insurerId, reply: insurerId ? await api.getPlans(insurerId) : [] }),
    [insurerId],
  );
  return useMemo(
    () => ({ plans: normalise<InsurancePlan>(load.data?.reply), settledFor: load.data?.insurer ?? null }),
    [load.data],
  );
}
