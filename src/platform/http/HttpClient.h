// Fire-and-forget HTTP GETs on libcurl's multi interface, polled once a frame
// on the main thread: a frame never waits on the network, several requests
// are on the wire at once, and every response body is dropped.
//
// At most `maxInFlight` transfers run at once; later requests wait in a queue
// of `maxQueued`. A burst beyond that drops the oldest queued request (the
// log says so once per client). A transfer that has not finished after
// `timeoutMs` is abandoned. A refused connection, a timeout, a server error:
// the request is done, nothing is reported, nothing is kept.
//
// As an engine service (Engine::GetService<HttpClient>()) it reads the
// settings "HttpTimeoutMs" (default 5000) and "HttpMaxInFlight" (default 8)
// and polls in the input phase of every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace platform {

class HttpClient final : public Service {
 public:
  using RequestId = std::uint64_t;
  static constexpr int kDefaultTimeoutMs = 5000;
  static constexpr std::size_t kDefaultMaxInFlight = 8;
  static constexpr std::size_t kDefaultMaxQueued = 64;

  explicit HttpClient(Engine& engine);
  HttpClient(int timeoutMs, std::size_t maxInFlight, std::size_t maxQueued = kDefaultMaxQueued);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a GET of `url` exactly as given (http or https only). Returns the
  // request's id, or 0 when nothing was queued (empty url, no libcurl).
  RequestId Get(std::string url);
  // True once the request has completed, failed, timed out or been dropped.
  bool Done(RequestId id) const;
  // Advances every transfer without waiting, starts queued ones, and forgets finished ones.
  void Poll();
  void OnInput() override { Poll(); }

  std::size_t InFlight() const { return active_.size(); }
  std::size_t Queued() const { return queued_.size(); }
  std::size_t Dropped() const { return dropped_; }
  int TimeoutMs() const { return timeoutMs_; }

 private:
  struct Active {
    RequestId id;
    void* easy;
  };
  struct Pending {
    RequestId id;
    std::string url;
  };
  void StartQueued();

  void* multi_ = nullptr;
  int timeoutMs_;
  std::size_t maxInFlight_;
  std::size_t maxQueued_;
  RequestId nextId_ = 1;
  std::vector<Active> active_;
  std::deque<Pending> queued_;
  std::size_t dropped_ = 0;
  bool droppedLogged_ = false;
};

}  // namespace platform
