// Signing in to the stand-in service, as most road tests start: an account registered, its token handed
// to the page the way the sign-in screen stores it.
import assert from 'node:assert/strict';
import { eventually, launchApp } from './app.mjs';

export const PRACTITIONER = { email: 'lin@clinic.test', password: 'correct horse battery', name: 'Dr. Lin Qing' };

/** POSTs JSON to the service from the test itself; a reply other than 2xx fails the test with its body. */
export async function postJson(baseUrl, path, body, bearer) {
  const res = await fetch(baseUrl + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(bearer ? { Authorization: `Bearer ${bearer}` } : {}) },
    body: JSON.stringify(body),
  });
  const text = await res.text();
  assert.ok(res.ok, `${path}: ${res.status} ${text}`);
  return text ? JSON.parse(text) : null;
}

/** Registers the account and signs it in from the test; answers its access token. */
export async function registeredToken(baseUrl, account = PRACTITIONER) {
  await postJson(baseUrl, '/auth/register', account);
  const { access_token: token } = await postJson(baseUrl, '/auth/login', { email: account.email, password: account.password });
  return token;
}

/** Registers and signs in the account from the test, then launches the app and stores the token in its page. */
export async function launchSignedIn(sandbox, service, account = PRACTITIONER) {
  const token = await registeredToken(service.url, account);
  const app = await launchApp(sandbox);
  // Let the first page's sign-in check finish (no token: on to /login) before a token is stored, or
  // that page's check may see the token, be cut off by the next navigation and forget it.
  await eventually('the first sign-in check', async () => (await app.driver.executeScript('return location.pathname')) === '/login');
  const r = await app.evalAsync('localStorage.setItem("lgv_token", args[0]); return true;', token);
  assert.ok(r.ok, r.error);
  return { app, token };
}

/** Registers and signs in the account from inside the app's page, which keeps the token like after signing in. */
export async function signInFromPage(app, service, account) {
  const signedIn = await app.evalAsync(`
    const post = (path, body) => fetch(args[0] + path, {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
    const account = args[1];
    const made = await post('/auth/register', account);
    if (!made.ok) throw new Error('register: ' + made.status);
    const reply = await post('/auth/login', { email: account.email, password: account.password });
    if (!reply.ok) throw new Error('login: ' + reply.status);
    localStorage.setItem('lgv_token', (await reply.json()).access_token);
    return true;`, service.url, account);
  assert.ok(signedIn.ok, signedIn.error);
}
