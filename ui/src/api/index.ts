export { ApiClient, api, withQuery } from "./client";
export { ApiError } from "./ApiError";
export { API_BASE } from "./config";
export type { LoginReply, QueryParams, RegisterData, RequestOptions, UserProfile } from "./types";
