#pragma once
// The service's HTTP/1.1 transport (Boost.Beast over Asio). Connections are read without holding a
// thread, so clients that send slowly or keep a connection open idle cost a socket and a small
// buffer, never a worker. What one client can hold is bounded: the time to send a request's head,
// the head's size (431), the declared body size (413, answered before the body is read), the
// keep-alive idle time and the connections per client address (past its share a connection gets a
// 503 with Retry-After). Heads whose framing could be read two ways are refused (400) and the
// connection closed, so no bytes of a body are ever taken for a request. Quick routes are answered
// by the threads that read; routes that may wait run on a pool of workers.
#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "http_message.h"

namespace lgv::service {

struct ListenerLimits {
  std::chrono::milliseconds head_timeout{10'000};  // a new connection's first request head
  std::chrono::milliseconds idle_timeout{5'000};   // a kept-alive connection until the next head is in
  std::chrono::milliseconds body_timeout{30'000};
  std::chrono::milliseconds write_timeout{10'000};
  std::size_t max_head_bytes = 16 * 1024;
  std::size_t max_body_bytes = 1 << 20;
  int max_connections_per_client = 32;
};

struct ListenerHooks {
  // Sees each request's head before its body is read; a reply here is sent and the connection closed.
  std::function<std::optional<HttpResponse>(const HttpRequest&)> screen;
  // Answers a whole request, on a thread that also reads and writes connections, or on a worker
  // when `slow` says so (a route that may wait, such as one that hashes a password).
  std::function<HttpResponse(HttpRequest&)> handle;
  std::function<bool(const HttpRequest&)> slow;
  // The reply for a request the transport refuses (400, 413, 431, 500); `request` may be partial.
  std::function<HttpResponse(int status, const HttpRequest& request)> refuse;
  // Told of every reply sent (optional).
  std::function<void(const HttpRequest&, int status)> log;
};

struct TlsFiles {
  std::filesystem::path cert;
  std::filesystem::path key;
};

class HttpListener {
 public:
  // The error names the certificate and key when they cannot be loaded.
  static std::expected<std::unique_ptr<HttpListener>, std::string> create(ListenerLimits limits,
                                                                          ListenerHooks hooks,
                                                                          std::optional<TlsFiles> tls);
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  // Binds and listens (port 0 picks a free one); answers the bound port.
  std::expected<int, std::string> bind(const std::string& host, int port);
  // Serves until stop(); false when it could not run.
  bool run();
  // Safe from any thread, before or during run().
  void stop();

  struct Impl;

 private:
  explicit HttpListener(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lgv::service
