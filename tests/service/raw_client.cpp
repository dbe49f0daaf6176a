/*
 * Speaks HTTP to the service over bare sockets so tests control every byte and when it is sent.
 * Each RawConnection binds to a chosen 127.x address before connecting, so the server sees each
 * address as a client of its own. Reads parse a reply only as far as its head, status and a
 * Content-Length body, and keep any later bytes in pending_ for the next read.
 */
#include "raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace lgv::service::testing {

namespace {

using Clock = std::chrono::steady_clock;

int wait_readable(int fd, Clock::time_point deadline) {
  // A deadline already past gives zero, so poll checks once without waiting. The result is poll's
  // own: above zero means readable and zero means timed out.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, static_cast<int>(std::max<long>(0, left)));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string RawReply::header(std::string_view name) const {
  // Lowercasing keeps the length, so an offset found in the lowered copy also indexes the original
  // head, and the value keeps its case. The leading CRLF skips the status line and stops a header
  // whose name merely ends in the wanted one from matching.
  std::string h = lower(head), wanted = "\r\n" + lower(name) + ":";
  auto at = h.find(wanted);
  if (at == std::string::npos) return {};
  auto start = at + wanted.size();
  // The head is stored without its final CRLF, so for the last header end is npos and substr runs
  // to the end.
  auto end = head.find("\r\n", start);
  std::string value = head.substr(start, end - start);
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return value;
}

RawConnection::RawConnection(int port, const std::string& from) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) throw std::runtime_error("socket");
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // The port stays zero, so the system picks the source port and only the address is chosen.
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    throw std::runtime_error("bind to " + from);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<std::uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0)
    throw std::runtime_error("connect from " + from);
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::send_all(std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising a SIGPIPE that
    // would end the test process.
    ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool RawConnection::readable_now() {
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

RawReply RawConnection::read_reply(std::chrono::milliseconds limit) {
  return read(limit, true);
}

RawReply RawConnection::read_head_only(std::chrono::milliseconds limit) {
  return read(limit, false);
}

RawReply RawConnection::read(std::chrono::milliseconds limit, bool with_body) {
  auto deadline = Clock::now() + limit;
  RawReply reply;
  std::size_t head_end = std::string::npos;
  std::size_t body_length = 0;
  for (;;) {
    if (head_end == std::string::npos) {
      head_end = pending_.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        reply.head = pending_.substr(0, head_end);
        auto length = reply.header("Content-Length");
        body_length = length.empty() || !with_body ? 0 : std::stoul(length);
      }
    }
    // For example, head_end 100 with Content-Length 5 needs 109 buffered bytes: the body is bytes
    // 104 to 108, and all 109 are erased.
    if (head_end != std::string::npos && pending_.size() >= head_end + 4 + body_length) {
      reply.body = pending_.substr(head_end + 4, body_length);
      pending_.erase(0, head_end + 4 + body_length);
      // Bytes that do not start a reply (a body the head did not announce) are no reply.
      reply.status = reply.head.starts_with("HTTP/1.") ? std::stoi(reply.head.substr(9, 3)) : 0;
      return reply;
    }
    // A timeout or a close returns an empty reply with status -1, and any bytes already received
    // stay in pending_.
    if (wait_readable(fd_, deadline) <= 0) return RawReply{};
    char buf[16384];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return RawReply{};
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

bool RawConnection::closed_within(std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  for (;;) {
    if (wait_readable(fd_, deadline) <= 0) return false;
    char buf[16384];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    // Zero means an orderly close and a negative result means a reset. Data that arrives before
    // either is read and discarded.
    if (n <= 0) return true;
  }
}

std::string loopback_client(int i) {
  return "127.0." + std::to_string(i / 250 + 1) + "." + std::to_string(i % 250 + 2);
}

long resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6)) * 1024;
  return 0;
}

}  // namespace lgv::service::testing
