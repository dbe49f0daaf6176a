import type { RouteObject } from "react-router";

function Placeholder() {
  return <div>Lingvale</div>;
}

export const routes: RouteObject[] = [{ path: "/", element: <Placeholder /> }];
