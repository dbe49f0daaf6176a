#pragma once
// A bare TCP client for the transport's limits: it can connect from any loopback address (each
// address is a client of its own), send a head a piece at a time and wait for a reply or a close.
#include <chrono>
#include <string>
#include <string_view>

namespace lgv::service::testing {

struct RawReply {
  int status = -1;  // -1: no whole reply arrived
  std::string head;
  std::string body;
  std::string header(std::string_view name) const;
};

class RawConnection {
 public:
  // Connects to 127.0.0.1:port from `from`, any address in 127.0.0.0/8.
  explicit RawConnection(int port, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has gone (reset or closed).
  bool send_all(std::string_view data);
  // True when the server has sent something (or closed) and a read would not wait.
  bool readable_now();
  // Waits up to `limit` for one whole reply.
  RawReply read_reply(std::chrono::milliseconds limit);
  // Waits up to `limit` for one reply's head and takes no body, as a reply to HEAD has none.
  RawReply read_head_only(std::chrono::milliseconds limit);
  // Waits up to `limit` for the server to close the connection; replies before the close are dropped.
  bool closed_within(std::chrono::milliseconds limit);
  int fd() const { return fd_; }

 private:
  RawReply read(std::chrono::milliseconds limit, bool with_body);
  int fd_ = -1;
  std::string pending_;
};

// The i-th loopback client address: 127.0.<i / 250 + 1>.<i % 250 + 2>.
std::string loopback_client(int i);

// Resident memory of this process, in bytes.
long resident_bytes();

}  // namespace lgv::service::testing
