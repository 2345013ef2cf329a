// A bounded HTTP endpoint on 127.0.0.1 at an ephemeral port, for the tests of
// the HTTP client and analytics: it records each request's target (path and
// query, byte for byte) and answers 204, answers 500, answers 204 only after
// a delay (30 s unless said), or never answers.
// Everything stops and closes when the object goes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One thread, started by the constructor, accepts connections and reads them one at a time in Run.
// Tests read targets_ from their own thread, so it is guarded by mutex_; held_ and late_ need no
// lock, because the destructor touches them only after joining that thread.
class LoopbackServer {
 public:
  enum class Mode { NoContent, ServerError, Silent, Late };

  explicit LoopbackServer(Mode mode = Mode::NoContent, std::chrono::milliseconds lateBy = std::chrono::seconds(30))
      : mode_(mode), lateBy_(lateBy) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    // On failure no thread starts and Port() stays 0, which tells a test that there is no server.
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 64) != 0)
      return;
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackServer() {
    // Run notices the flag within about 50 ms, its poll timeout. Descriptors are closed after the
    // join, when Run can no longer use them; late replies not yet due are dropped unsent.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : held_) ::close(fd);
    for (const auto& late : late_) ::close(late.fd);
    if (listen_ >= 0) ::close(listen_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/collect") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return targets_.size();
  }

  // A loopback port with nothing listening on it: connections are refused.
  static int RefusingPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void Run() {
    while (!stop_) {
      const auto now = std::chrono::steady_clock::now();
      // Advances only past entries not yet due: erase moves the next entry into slot i, and
      // stepping on would skip it.
      for (std::size_t i = 0; i < late_.size();) {
        if (late_[i].due > now) {
          ++i;
          continue;
        }
        Reply(late_[i].fd, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
        late_.erase(late_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      pollfd p{listen_, POLLIN, 0};
      // The short timeout brings the loop round without a connection, to check stop_ and send late
      // replies that are due.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      // A client that never finishes its headers holds up the others for about two seconds at
      // most; what has arrived by then is parsed.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until && !stop_) {
        pollfd c{fd, POLLIN, 0};
        if (::poll(&c, 1, 50) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      // The target lies between the first two spaces: "GET /collect?a=1 HTTP/1.1" is stored as
      // "GET /collect?a=1". With fewer spaces nothing is recorded, but the connection is still
      // handled by mode.
      const auto first = request.find(' ');
      const auto second = first == std::string::npos ? first : request.find(' ', first + 1);
      if (second != std::string::npos) {
        // Recorded before any reply, so a client that has its answer will find its request in
        // Targets().
        std::lock_guard lock(mutex_);
        targets_.push_back(request.substr(0, first) + " " + request.substr(first + 1, second - first - 1));
      }
      if (mode_ == Mode::Silent) {
        // Left open so that the client keeps waiting; the destructor closes it.
        held_.push_back(fd);
        continue;
      }
      if (mode_ == Mode::Late) {
        // Queued instead of slept on, so other connections are accepted during the delay.
        late_.push_back({fd, std::chrono::steady_clock::now() + lateBy_});
        continue;
      }
      Reply(fd, mode_ == Mode::NoContent
                    ? "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"
                    : "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\nConnection: close\r\n\r\noops!");
    }
  }

  // Takes over fd and closes it. MSG_NOSIGNAL stops a client that has already gone from raising
  // SIGPIPE, which by default ends the process.
  static void Reply(int fd, const char* reply) {
    (void)!::send(fd, reply, std::char_traits<char>::length(reply), MSG_NOSIGNAL);
    ::close(fd);
  }

  struct LateReply {
    int fd;
    std::chrono::steady_clock::time_point due;
  };
  Mode mode_;
  std::chrono::milliseconds lateBy_;
  std::vector<LateReply> late_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  std::vector<int> held_;
};

}  // namespace testing_support
