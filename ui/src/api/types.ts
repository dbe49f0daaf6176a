/** The signed-in account as /auth/me answers it. */
export interface UserProfile {
  name: string;
  email: string;
  is_verified: boolean;
  [key: string]: unknown;
}

export interface LoginReply {
  access_token: string;
  token_type?: string;
  [key: string]: unknown;
}

export interface RegisterData {
  email: string;
  password: string;
  name: string;
}

export interface RequestOptions {
  method?: string;
  body?: string;
  headers?: Record<string, string>;
}

/** Query values: empty ones are dropped by the search operations. */
export type QueryParams = Record<string, string | number | null | undefined>;
