/*
 * Serves the JSON API on top of HttpListener. create loads the reference data, opens the store,
 * reads the folder secret, wires the listener hooks to Impl's screen, handle and error_reply, and
 * then fills the route table. Each request's head passes screen first. handle then adds CORS
 * headers and answers OPTIONS or walks route_table in order. A route's wrapper applies any queued
 * test failure, then sign-in, then the handler, and turns its Result or exception into a JSON
 * reply. bind comes after create and before run.
 */
#include "http_server.h"

#include <sodium.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "accounts.h"
#include "analytics.h"
#include "base/try.hpp"
#include "compare.h"
#include "diagnosis.h"
#include "error.h"
#include "http_listener.h"
#include "insurers.h"
#include "letters.h"
#include "library.h"
#include "reference.h"
#include "route_pattern.h"
#include "store.h"
#include "text.h"
#include "tokens.h"
#include "translation.h"

namespace lgv::service {

using nlohmann::json;

namespace {

// create and mark_verified open this same file inside the data folder.
constexpr const char* kDbFile = "service.db";

struct Reply {
  int status = 200;
  json body;
};

struct Call {
  const HttpRequest& req;
  // Points at a User that lives in the wrapper's lambda, so it is valid only while the handler
  // runs.
  const User* user;  // set on routes that need sign-in
};

using Handler = std::function<Result<Reply>(const Call&)>;
using JsonHandler = std::function<Result<Reply>(const Call&, const json& body)>;

std::string dump(const json& j) {
  // Compact output; invalid UTF-8 in strings is replaced rather than thrown on, so any body can be
  // serialized.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

const char* reason(int status) {
  switch (status) {
    case 400:
      return "Bad request";
    case 401:
      return "Not authenticated";
    case 403:
      return "Forbidden";
    case 404:
      return "Not found";
    case 405:
      return "Method not allowed";
    case 413:
      return "Request body too large";
    case 414:
      return "Request URI too long";
    case 415:
      return "Request body must be JSON (Content-Type: application/json)";
    case 429:
      return "Too many requests";
    case 431:
      return "Request headers too large";
    case 502:
      return "AI analysis failed";
    case 503:
      return "Too many connections from this address; try again shortly";
    default:
      // Any unlisted status of 500 or more reads "Internal server error"; all others read "Request
      // failed".
      return status >= 500 ? "Internal server error" : "Request failed";
  }
}

void set_json(HttpResponse& res, int status, const json& body) {
  res.status = status;
  res.body = dump(body);
  res.set_header("Content-Type", "application/json; charset=utf-8");
}

void set_error(HttpResponse& res, const HttpError& e) {
  set_json(res, e.status, json{{"detail", e.detail}});
  // A 401 also names the Bearer scheme, as HTTP expects of that status.
  if (e.status == 401) res.set_header("WWW-Authenticate", "Bearer");
}

// Request bodies: a JSON object, or a clear 400.
Result<json> body_object(const HttpRequest& req) {
  // A body of only whitespace counts as missing. Parsing without exceptions gives a discarded
  // value instead of throwing.
  if (text::trim(req.body).empty()) return fail(400, "Request body is required");
  json j = json::parse(req.body, nullptr, false);
  if (j.is_discarded()) return fail(400, "Request body is not valid JSON");
  if (!j.is_object()) return fail(400, "Request body must be a JSON object");
  return j;
}

std::string param(const HttpRequest& req, const char* key) {
  return req.param(key);
}

// The media type of a Content-Type value, without parameters, in lower case.
std::string media_type(const std::string& content_type) {
  // For example "Application/JSON; charset=utf-8" gives "application/json"; with no ';' the whole
  // value is used.
  return text::lower(text::trim(content_type.substr(0, content_type.find(';'))));
}

bool has_body(const HttpRequest& req) {
  // A Content-Length made only of zeros, such as "0" or "000", means no body; any other character,
  // or any Transfer-Encoding, means one.
  auto length = text::trim(req.header("Content-Length"));
  return (!length.empty() && length.find_first_not_of('0') != std::string::npos) ||
         !req.header("Transfer-Encoding").empty();
}

bool loopback_peer(const std::string& addr) {
  // Matches any 127.x IPv4 address, "::1", and the IPv4-mapped form of 127.0.0.1.
  return addr == "127.0.0.1" || addr == "::1" || addr.starts_with("127.") || addr == "::ffff:127.0.0.1";
}

}  // namespace

// The listener hooks and the route handlers hold raw pointers to this object.
struct Service::Impl {
  Config config;
  std::unique_ptr<Store> store;
  ReferenceData ref;
  std::unique_ptr<Accounts> accounts;
  std::unique_ptr<Translator> translator;
  std::string secret;  // keys the hashes that tell patients apart in the diagnosis log
  std::unique_ptr<HttpListener> listener;
  int bound_port = 0;
  std::mutex forced_mutex;
  // One entry per path; a later fail-next for the same path replaces the earlier one, and
  // take_forced consumes it.
  std::map<std::string, HttpError> forced;  // test controls: path -> the next reply there

  using RouteHandler = std::function<void(const HttpRequest&, HttpResponse&)>;
  struct Route {
    std::string method;
    RoutePattern pattern;
    RouteHandler handler;
  };
  // Order matters: a path that several patterns accept goes to the earliest of them.
  std::vector<Route> route_table;  // the first match answers

  bool allowed_origin(const std::string& origin) const {
    return std::find(config.allowed_origins.begin(), config.allowed_origins.end(), origin) !=
           config.allowed_origins.end();
  }

  void cors(const HttpRequest& req, HttpResponse& res) const {
    // Set on every reply, because what comes back depends on the Origin header even when no CORS
    // headers are added.
    res.set_header("Vary", "Origin");
    auto origin = req.header("Origin");
    if (origin.empty() || !allowed_origin(origin)) return;
    // The origin is echoed only on an exact match with a listed origin.
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  }

  // Transport refusals and screen replies are built here, so that they too carry CORS headers and
  // a browser page can read them.
  HttpResponse error_reply(const HttpRequest& req, const HttpError& e) const {
    HttpResponse res;
    cors(req, res);
    set_error(res, e);
    return res;
  }

  // Decided on the head alone, before any body is read. A page elsewhere on the web may not call
  // the service (its requests carry its Origin), and bodies are JSON only: a plain-text form post
  // needs no preflight, so without this any page could register accounts or spend the sign-in limits.
  std::optional<HttpResponse> screen(const HttpRequest& req) const {
    auto origin = req.header("Origin");
    // A request with no Origin, such as one from a non-browser client, passes this check.
    if (!origin.empty() && !allowed_origin(origin))
      return error_reply(req, HttpError{403, "Requests from this origin are not allowed"});
    // A request without a body is never refused as 415, whatever its Content-Type.
    if (has_body(req) && media_type(req.header("Content-Type")) != "application/json")
      return error_reply(req, HttpError{415, reason(415)});
    return std::nullopt;
  }

  HttpResponse handle(HttpRequest& req) {
    HttpResponse res;
    cors(req, res);
    // Answered for any path. A disallowed origin was already refused in screen, so a preflight
    // only reaches here with a listed origin or none.
    if (req.method == "OPTIONS") {
      res.status = 204;
      return res;
    }
    for (const auto& route : route_table) {
      // A path that matches only some other method's route falls through to 404, not 405.
      if (route.method != req.method) continue;
      auto captures = route.pattern.match(req.path);
      if (!captures) continue;
      req.matches.assign(1, req.path);
      req.matches.insert(req.matches.end(), captures->begin(), captures->end());
      try {
        route.handler(req, res);
      } catch (const std::exception&) {
        set_error(res, HttpError{500, reason(500)});
      }
      return res;
    }
    set_error(res, HttpError{404, reason(404)});
    return res;
  }

  // The entry is erased as it is read, so a forced error answers exactly one request to that
  // decoded path, whatever its method.
  std::optional<HttpError> take_forced(const std::string& path) {
    std::lock_guard lock(forced_mutex);
    auto it = forced.find(path);
    if (it == forced.end()) return std::nullopt;
    HttpError e = it->second;
    forced.erase(it);
    return e;
  }

  RouteHandler wrap(bool needs_auth, Handler handler, int exception_status) {
    return [this, needs_auth, handler = std::move(handler), exception_status](const HttpRequest& req,
                                                                              HttpResponse& res) {
      // This runs before sign-in and before any body is parsed, so a forced error answers even a
      // request with no token.
      if (auto forced_error = take_forced(req.path)) {
        set_error(res, *forced_error);
        return;
      }
      std::optional<User> user;
      if (needs_auth) {
        auto u = accounts->authenticate(req.header("Authorization"));
        if (!u) {
          // The authenticate error goes out as it is; a 401 also gets the WWW-Authenticate header.
          set_error(res, u.error());
          return;
        }
        user = std::move(*u);
      }
      try {
        auto r = handler(Call{req, user ? &*user : nullptr});
        if (!r)
          set_error(res, r.error());
        else
          set_json(res, r->status, r->body);
      } catch (const std::exception&) {
        // exception_status lets a route choose its status; the diagnosis route uses 502, so its
        // reply reads "AI analysis failed".
        set_error(res, HttpError{exception_status, reason(exception_status)});
      }
    };
  }

  void get(std::string_view pattern, bool auth, Handler h, int exc = 500) {
    route_table.push_back({"GET", RoutePattern(pattern), wrap(auth, std::move(h), exc)});
  }
  // A route whose request body is a JSON object; any other body is refused before `h` runs.
  void post_json(std::string_view pattern, bool auth, JsonHandler h, int exc = 500) {
    // The body is parsed inside the wrapped handler. A signed-out client therefore gets 401 before
    // its body is checked.
    Handler with_body = [h = std::move(h)](const Call& c) -> Result<Reply> {
      LGV_ASSIGN_OR_RETURN(json body, body_object(c.req));
      return h(c, body);
    };
    route_table.push_back({"POST", RoutePattern(pattern), wrap(auth, std::move(with_body), exc)});
  }

  void routes();
  Result<Reply> run_diagnosis(const Call& c, const json& body);
};

Result<Reply> Service::Impl::run_diagnosis(const Call& c, const json& body) {
  LGV_ASSIGN_OR_RETURN(auto request, parse_diagnosis_request(body));
  DiagnosisOutcome outcome = diagnose(ref, request);
  DiagnosisLogEntry entry;
  // Only routes that need sign-in reach here, so c.user is set.
  entry.user_id = c.user->id;
  auto now = std::chrono::system_clock::now();
  // Stored as whole seconds since the epoch.
  entry.created_at = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  entry.month = month_of(now);
  entry.pattern = outcome.pattern;
  entry.formula = outcome.formula;
  // A consultation tied to a patient carries the patient's gender or age; the request holds no
  // patient id, so patients are told apart by a keyed hash of their stable details.
  if (!request.gender.empty() || request.age) {
    auto allergies = request.allergies;
    // Sorting makes the key independent of the order in which the allergies are listed.
    std::sort(allergies.begin(), allergies.end());
    // Fields are joined with the 0x1F separator, so moving text from one field to the next changes
    // the basis; a missing age leaves its field empty.
    std::string basis = request.gender + "\x1f" + (request.age ? std::to_string(*request.age) : "") + "\x1f" +
                        request.patient_history + "\x1f" + text::join(allergies, ",");
    // Keyed with the folder's secret: the same details give the same key while that secret stays
    // the same.
    entry.patient_key = keyed_hash_hex(secret, basis);
  }
  // The practitioner still gets the answer; the log behind the analytics misses this one, and says so.
  if (auto logged = store->log_diagnosis(entry); !logged)
    std::fprintf(stderr, "lingvale-service: could not log a diagnosis: %s\n", logged.error().c_str());
  // The answer is returned even when the log entry failed.
  return Reply{200, std::move(outcome.result)};
}

void Service::Impl::routes() {
  // ok always answers 200. with passes a Result's error on unchanged, or wraps its JSON with the
  // given status, such as 201 for register.
  auto ok = [](json body) -> Result<Reply> { return Reply{200, std::move(body)}; };
  auto with = [](Result<json> r, int status = 200) -> Result<Reply> {
    LGV_ASSIGN_OR_RETURN(json body, std::move(r));
    return Reply{status, std::move(body)};
  };

  // Accounts.
  post_json("/api/auth/register", false,
            [this, with](const Call&, const json& body) { return with(accounts->register_user(body), 201); });
  post_json("/api/auth/login", false, [this, with](const Call& c, const json& body) {
    // The peer address goes to login with the body.
    return with(accounts->login(body, c.req.remote_addr));
  });
  get("/api/auth/me", true, [ok](const Call& c) { return ok(Accounts::profile(*c.user)); });

  // Insurers; the plan route goes first so that "plans" is never taken for an insurer id.
  get("/api/insurers/?", true,
      [this, ok](const Call& c) { return ok(insurers::list(ref, param(c.req, "country"))); });
  get("/api/insurers/plans/{}", true,
      [this, with](const Call& c) { return with(insurers::plan(ref, c.req.matches[1])); });
  get("/api/insurers/{}/plans/?", true,
      [this, with](const Call& c) { return with(insurers::plans(ref, c.req.matches[1])); });
  get("/api/insurers/{}", true,
      [this, with](const Call& c) { return with(insurers::get(ref, c.req.matches[1])); });

  // Reference library.
  get("/api/acupoints/meridians/list", true, [this, ok](const Call&) { return ok(library::meridians(ref)); });
  get("/api/herbs/?", true, [this, with](const Call& c) {
    // A query parameter that is absent arrives as an empty string.
    return with(library::herbs(ref, param(c.req, "q"), param(c.req, "meridian")));
  });
  get("/api/formulas/?", true,
      [this, with](const Call& c) { return with(library::formulas(ref, param(c.req, "q"))); });
  post_json("/api/formulas/compare", true,
            [this, with](const Call&, const json& body) { return with(compare_formulas(ref, body)); });
  get("/api/acupoints/?", true, [this, with](const Call& c) {
    return with(library::acupoints(ref, param(c.req, "q"), param(c.req, "meridian")));
  });
  get("/api/classics/search", true, [this, with](const Call& c) {
    // limit is passed as the raw string; library::classics reads it.
    return with(library::classics(ref, param(c.req, "q"), param(c.req, "limit")));
  });

  // The engines.
  post_json(
      "/api/diagnosis/?", true, [this](const Call& c, const json& body) { return run_diagnosis(c, body); },
      502);
  post_json("/api/translation/report", true,
            [this, with](const Call&, const json& body) { return with(translator->translate_report(body)); });
  post_json("/api/letters/generate", true,
            [this, with](const Call&, const json& body) { return with(generate_letter(body, *translator)); });
  get("/api/analytics/summary", true, [this, with](const Call& c) {
    return with(analytics_summary(*store, c.user->id, std::chrono::system_clock::now()));
  });

  // When test controls are off this route is never registered, so its path answers 404.
  if (config.test_controls) {
    // Loopback-only: the next request to `path` gets the given error reply.
    post_json("/api/test/fail-next", false, [this, ok](const Call& c, const json& body) -> Result<Reply> {
      // The check uses the socket's peer address, not any header.
      if (!loopback_peer(c.req.remote_addr)) return fail(403, "Test controls answer loopback clients only");
      auto path = body.value("path", std::string());
      // The status defaults to 502 and must lie from 400 to 599; the detail defaults to the reason
      // text for that status.
      int status = body.value("status", 502);
      if (path.empty() || status < 400 || status > 599)
        return fail(400, "Give a path and a status from 400 to 599");
      std::lock_guard lock(forced_mutex);
      // The path must equal the decoded request path exactly for the forced error to apply.
      forced[path] = HttpError{status, body.value("detail", std::string(reason(status)))};
      return ok(json{{"path", path}, {"status", status}});
    });
  }
}

Service::Service(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Service::~Service() {
  // Stops the listener's loops before the members are destroyed.
  stop();
}

std::expected<std::unique_ptr<Service>, std::string> Service::create(const Config& config) {
  // sodium_init returns a negative value only on failure; the keyed hashes depend on it.
  if (sodium_init() < 0) return std::unexpected(std::string("cannot initialise libsodium"));
  auto impl = std::make_unique<Impl>();
  impl->config = config;
  auto ref = load_reference(config.reference_dir);
  if (!ref) return std::unexpected("bad reference data: " + ref.error());
  impl->ref = std::move(*ref);
  auto store = Store::open(config.data_dir / kDbFile);
  if (!store) return std::unexpected("bad data folder: " + store.error());
  impl->store = std::move(*store);
  // Accounts gets impl's own copy of the config, which lives as long as Impl.
  impl->accounts = std::make_unique<Accounts>(*impl->store, impl->config);
  impl->translator = std::make_unique<Translator>(impl->ref);
  auto secret = impl->store->folder_secret();
  if (!secret) return std::unexpected("bad data folder: " + secret.error());
  impl->secret = std::move(*secret);

  // The body and write timeouts and the head size keep the listener's defaults.
  ListenerLimits limits;
  limits.head_timeout = config.head_timeout;
  limits.idle_timeout = config.idle_timeout;
  limits.max_body_bytes = config.max_body_bytes;
  limits.max_connections_per_client = config.max_connections_per_client;
  // Impl is on the heap and later moves into Service only as a pointer, so this address stays
  // valid for the hooks.
  Impl* self = impl.get();
  ListenerHooks hooks;
  hooks.screen = [self](const HttpRequest& req) { return self->screen(req); };
  hooks.handle = [self](HttpRequest& req) { return self->handle(req); };
  // Sign-up and sign-in hash a password (tens of milliseconds, at most two at once).
  hooks.slow = [](const HttpRequest& req) {
    // Only an exact POST path counts; every other request is answered on the thread that read it.
    return req.method == "POST" && (req.path == "/api/auth/login" || req.path == "/api/auth/register");
  };
  hooks.refuse = [self](int status, const HttpRequest& req) {
    return self->error_reply(req, HttpError{status, reason(status)});
  };
  if (!config.quiet) {
    // Method, path and status only: queries, bodies and headers may hold patient data or tokens.
    hooks.log = [](const HttpRequest& req, int status) {
      std::fprintf(stderr, "[service] %s %s %d\n", req.method.c_str(), req.path.c_str(), status);
    };
  }
  std::optional<TlsFiles> tls;
  // Assumes key_file is set whenever cert_file is.
  if (config.cert_file) tls = TlsFiles{*config.cert_file, *config.key_file};
  LGV_ASSIGN_OR_RETURN(impl->listener, HttpListener::create(limits, std::move(hooks), tls));
  // The routes are filled before bind, so no request can arrive while the table is still empty.
  impl->routes();
  return std::unique_ptr<Service>(new Service(std::move(impl)));
}

std::expected<int, std::string> Service::bind() {
  auto& c = impl_->config;
  auto port = impl_->listener->bind(c.host, c.port);
  if (!port) {
    // Port 0 asks for any free port, so the message names no port.
    if (c.port == 0)
      return std::unexpected("cannot listen on " + c.host + ": no free port or address not available");
    return std::unexpected("cannot listen on " + c.host + ":" + std::to_string(c.port) +
                           " (port in use, or address not available)");
  }
  impl_->bound_port = *port;
  return impl_->bound_port;
}

bool Service::run() {
  return impl_->listener->run();
}

void Service::stop() {
  if (impl_ && impl_->listener) impl_->listener->stop();
}

std::string Service::base_url() const {
  const auto& c = impl_->config;
  std::string host = c.host.find(':') != std::string::npos ? "[" + c.host + "]" : c.host;
  return std::string(c.cert_file ? "https" : "http") + "://" + host + ":" +
         std::to_string(impl_->bound_port) + "/api";
}

std::expected<void, std::string> mark_verified(const Config& config, const std::string& email) {
  // Opens its own store, so it needs no running service.
  auto store = Store::open(config.data_dir / kDbFile);
  if (!store) return std::unexpected("bad data folder: " + store.error());
  auto marked = (*store)->set_verified(text::trim(email));
  if (!marked) return std::unexpected("cannot mark " + email + " verified: " + marked.error());
  // A successful update that matched no account comes back as false, told apart from a store
  // error.
  if (!*marked) return std::unexpected("no account with the email " + email);
  return {};
}

}  // namespace lgv::service
