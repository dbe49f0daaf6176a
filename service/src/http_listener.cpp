#include "http_listener.h"

// <utility> before Asio: Boost 1.74's coroutine header uses std::exchange without including it.
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "text.h"

namespace lgv::service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

constexpr int kWorkers = 16;

// Threads that read, write and answer the quick routes: one per core, from 2 to 8, each with a
// loop of its own, so a connection's work stays on one thread and needs no hand-over.
int io_threads() {
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
}
// After a refusal the client may still be sending; its bytes are read and dropped for a moment so
// that it sees the reply instead of a reset, then the connection is closed.
constexpr std::chrono::seconds kLingerTime{2};
constexpr std::size_t kLingerBytes = 8u << 20;
// A connection past its client's share is kept only to read a head and answer 503.
constexpr std::chrono::seconds kOverLimitHeadTime{1};
constexpr const char* kRetryAfterSeconds = "1";

std::string str(beast::string_view s) {
  return std::string(s.data(), s.size());
}

enum class Admission { serve, answer_busy, close };

// Open connections per client address. Up to the share they are served; as many again are told
// "503, retry later" (a browser then shows a reason, not a network failure); beyond that, closed.
class ClientTable {
 public:
  explicit ClientTable(int max) : max_(max) {}
  Admission enter(const std::string& address) {
    std::lock_guard lock(mutex_);
    int& n = counts_[address];
    if (n >= 2 * max_) return Admission::close;
    return n++ < max_ ? Admission::serve : Admission::answer_busy;
  }
  void leave(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(address);
    if (it != counts_.end() && --it->second <= 0) counts_.erase(it);
  }

 private:
  int max_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> counts_;
};

struct Shared {
  ListenerLimits limits;
  ListenerHooks hooks;
  ClientTable clients;
  asio::thread_pool workers{kWorkers};
};

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

  template <class... Extra>
  Session(Shared& shared, std::string address, bool busy, tcp::socket&& socket, Extra&... extra)
      : shared_(shared), address_(std::move(address)), busy_(busy), stream_(std::move(socket), extra...) {}
  ~Session() { shared_.clients.leave(address_); }

  void start() {
    if constexpr (kTls) {
      lowest().expires_after(shared_.limits.head_timeout);
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = this->shared_from_this()](error_code ec) {
                                if (!ec) self->read_head();
                              });
    } else {
      read_head();
    }
  }

 private:
  beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

  void read_head() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_.limits.max_head_bytes));
    parser_->body_limit(shared_.limits.max_body_bytes);
    request_ = HttpRequest{};
    // An idle connection keeps no request or reply text and no more buffer than it holds.
    response_ = {};
    buffer_.shrink_to_fit();
    // The whole head must arrive within the deadline, however slowly it trickles in.
    if (busy_)
      lowest().expires_after(
          std::min<std::chrono::milliseconds>(shared_.limits.head_timeout, kOverLimitHeadTime));
    else
      lowest().expires_after(first_ ? shared_.limits.head_timeout : shared_.limits.idle_timeout);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](error_code ec, std::size_t) { self->on_head(ec); });
  }

  void take_head() {
    const auto& m = parser_->get();
    request_.method = str(m.method_string());
    request_.set_target(str(m.target()));
    for (const auto& f : m) request_.headers.emplace_back(text::lower(str(f.name_string())), str(f.value()));
    request_.remote_addr = address_;
  }

  // A malformed message gets a reply; a timed-out, closed or reset connection does not.
  static bool malformed(error_code ec) {
    return ec.category() == http::make_error_code(http::error::header_limit).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
  }

  // Heads whose framing is ambiguous: the body's end, or the host meant, could be read two ways.
  bool ambiguous_framing() const {
    const auto& m = parser_->get();
    if (m.version() == 11 && m.count(http::field::host) != 1) return true;
    // Every coding but a final "chunked" leaves the body's end unknown (and the listed codings may
    // be split over several fields).
    std::string codings;
    for (auto [it, end] = m.equal_range(http::field::transfer_encoding); it != end; ++it)
      codings += "," + str(it->value());
    if (codings.empty()) return false;
    auto last = codings.rfind(',');
    return text::lower(text::trim(std::string_view(codings).substr(last + 1))) != "chunked";
  }

  void on_head(error_code ec) {
    if (ec == http::error::header_limit) return refuse(431);
    if (ec == http::error::body_limit) return refuse(413);
    if (ec) {
      if (malformed(ec)) return refuse(400);
      return;
    }
    take_head();
    if (busy_) return refuse(503);
    if (ambiguous_framing()) return refuse(400);
    if (shared_.hooks.screen) {
      if (auto refusal = shared_.hooks.screen(request_)) return send(std::move(*refusal), true);
    }
    if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
      auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
      lowest().expires_after(shared_.limits.write_timeout);
      http::async_write(stream_, *cont, [self = this->shared_from_this(), cont](error_code e, std::size_t) {
        if (!e) self->read_body();
      });
      return;
    }
    read_body();
  }

  void read_body() {
    if (parser_->is_done()) return dispatch();
    lowest().expires_after(shared_.limits.body_timeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](error_code ec, std::size_t) {
                       if (ec == http::error::body_limit) return self->refuse(413);
                       if (ec) {
                         if (malformed(ec)) self->refuse(400);
                         return;
                       }
                       self->dispatch();
                     });
  }

  HttpResponse answer() {
    try {
      return shared_.hooks.handle(request_);
    } catch (...) {
      return shared_.hooks.refuse(500, request_);
    }
  }

  void dispatch() {
    request_.body = std::move(parser_->get().body());
    keep_alive_ = parser_->get().keep_alive();
    if (!shared_.hooks.slow || !shared_.hooks.slow(request_)) return send(answer(), !keep_alive_);
    // A slow route runs on a worker, so that it never holds a thread that reads and writes.
    asio::post(shared_.workers, [self = this->shared_from_this()] {
      asio::post(self->stream_.get_executor(), [self, reply = self->answer()]() mutable {
        self->send(std::move(reply), !self->keep_alive_);
      });
    });
  }

  void refuse(int status) {
    // The parser holds the request line and the fields it has parsed so far; a head too large to
    // finish leaves the rest of its lines (the request line too, when none was parsed) in the buffer.
    if (request_.method.empty() && parser_) {
      take_head();
      if (status == 431) {
        auto raw = buffer_.data();
        request_.take_partial_fields(std::string_view(static_cast<const char*>(raw.data()), raw.size()),
                                     request_.method.empty());
      }
    }
    auto reply = shared_.hooks.refuse(status, request_);
    if (status == 503) reply.set_header("Retry-After", kRetryAfterSeconds);
    send(std::move(reply), true);
  }

  void send(HttpResponse reply, bool close) {
    if (shared_.hooks.log) shared_.hooks.log(request_, reply.status);
    response_ = {};
    response_.version(11);
    response_.result(static_cast<unsigned>(reply.status));
    for (auto& [name, value] : reply.headers) response_.insert(name, value);
    response_.body() = std::move(reply.body);
    response_.keep_alive(!close);
    response_.prepare_payload();
    // A reply to HEAD keeps the length a GET would see, without its body.
    if (request_.method == "HEAD") response_.body().clear();
    lowest().expires_after(shared_.limits.write_timeout);
    http::async_write(stream_, response_,
                      [self = this->shared_from_this(), close](error_code ec, std::size_t) {
                        if (ec) return;
                        if (close) return self->finish();
                        self->first_ = false;
                        self->read_head();
                      });
  }

  void finish() {
    if constexpr (kTls) {
      lowest().expires_after(kLingerTime);
      stream_.async_shutdown([self = this->shared_from_this()](error_code) {});
    } else {
      error_code ignored;
      lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
      lowest().expires_after(kLingerTime);
      drain();
    }
  }

  void drain() {
    lowest().async_read_some(asio::buffer(drain_),
                             [self = this->shared_from_this()](error_code ec, std::size_t n) {
                               self->drained_ += n;
                               if (ec || self->drained_ > kLingerBytes) return;
                               self->drain();
                             });
  }

  Shared& shared_;
  std::string address_;
  bool busy_;  // past its client's share of connections: answered 503
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  HttpRequest request_;
  http::response<http::string_body> response_;
  bool first_ = true;
  bool keep_alive_ = false;
  std::array<char, 16 * 1024> drain_{};
  std::size_t drained_ = 0;
};

}  // namespace

struct HttpListener::Impl {
  Impl(ListenerLimits limits, ListenerHooks hooks)
      : shared{limits, std::move(hooks), ClientTable(limits.max_connections_per_client)} {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    stop();
    shared.workers.join();
  }

  void stop() {
    for (auto& loop : loops) loop->stop();
  }

  void accept() {
    // Each new connection goes to the next loop in turn.
    auto& loop = *loops[next_loop++ % loops.size()];
    acceptor.async_accept(loop, [this](error_code ec, tcp::socket socket) {
      if (!acceptor.is_open()) return;
      if (!ec) on_accept(std::move(socket));
      accept();
    });
  }

  void on_accept(tcp::socket socket) {
    error_code ec;
    auto peer = socket.remote_endpoint(ec);
    if (ec) return;
    auto address = peer.address().to_string();
    auto admission = shared.clients.enter(address);
    if (admission == Admission::close) return;
    bool busy = admission == Admission::answer_busy;
    socket.set_option(tcp::no_delay(true), ec);
    if (tls) {
      std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(shared, std::move(address), busy,
                                                                      std::move(socket), *tls)
          ->start();
    } else {
      std::make_shared<Session<beast::tcp_stream>>(shared, std::move(address), busy, std::move(socket))
          ->start();
    }
  }

  Shared shared;
  std::optional<asio::ssl::context> tls;
  std::vector<std::unique_ptr<asio::io_context>> loops = [] {
    std::vector<std::unique_ptr<asio::io_context>> v;
    for (int i = 0; i < io_threads(); ++i) v.push_back(std::make_unique<asio::io_context>(1));
    return v;
  }();
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep_running = [this] {
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> v;
    for (auto& loop : loops) v.push_back(asio::make_work_guard(*loop));
    return v;
  }();
  tcp::acceptor acceptor{*loops.front()};
  std::size_t next_loop = 0;
};

HttpListener::HttpListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpListener::~HttpListener() = default;

std::expected<std::unique_ptr<HttpListener>, std::string> HttpListener::create(ListenerLimits limits,
                                                                               ListenerHooks hooks,
                                                                               std::optional<TlsFiles> tls) {
  auto impl = std::make_unique<Impl>(limits, std::move(hooks));
  if (tls) {
    auto& ctx = impl->tls.emplace(asio::ssl::context::tls_server);
    error_code ec;
    ctx.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1,
                    ec);
    ctx.use_certificate_chain_file(tls->cert.string(), ec);
    if (!ec) ctx.use_private_key_file(tls->key.string(), asio::ssl::context::pem, ec);
    if (ec)
      return std::unexpected("cannot load the certificate " + tls->cert.string() + " or the key " +
                             tls->key.string());
  }
  return std::unique_ptr<HttpListener>(new HttpListener(std::move(impl)));
}

std::expected<int, std::string> HttpListener::bind(const std::string& host, int port) {
  auto& a = impl_->acceptor;
  error_code ec;
  tcp::resolver resolver(*impl_->loops.front());
  auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) return std::unexpected(std::string("address not available"));
  tcp::endpoint endpoint = found.begin()->endpoint();
  a.open(endpoint.protocol(), ec);
  if (!ec) a.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    a.close(ec);
    return std::unexpected(ec.message());
  }
  int bound = a.local_endpoint(ec).port();
  impl_->accept();
  return bound;
}

bool HttpListener::run() {
  if (!impl_->acceptor.is_open()) return false;
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < impl_->loops.size(); ++i)
    threads.emplace_back([this, i] { impl_->loops[i]->run(); });
  impl_->loops.front()->run();
  for (auto& t : threads) t.join();
  return true;
}

void HttpListener::stop() {
  impl_->stop();
}

}  // namespace lgv::service
