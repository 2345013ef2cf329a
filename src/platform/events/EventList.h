// Event lists: calls configured in content (target, operation, one fixed
// argument) followed by listeners added at run time, invoked in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/object/Object.h"

namespace platform {

struct OperationInfo;

// The one argument a configured call passes.
using EventArg = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

struct EventCall {
  ObjectId target;  // an object or a component; a call whose target is gone is skipped
  const OperationInfo* operation = nullptr;
  EventArg arg;
};

class EventList {
 public:
  using Listener = std::function<void()>;

  EventList() = default;
  EventList(const EventList& o) : calls_(o.calls_), listeners_(o.listeners_), nextId_(o.nextId_) {}
  EventList& operator=(const EventList& o) {
    calls_ = o.calls_;
    listeners_ = o.listeners_;
    nextId_ = o.nextId_;
    return *this;
  }
  // An entry may destroy the list's owner; a running Invoke notices and stops.
  ~EventList() {
    if (alive_) *alive_ = false;
  }

  // Configured calls first, then run-time listeners, synchronously. An entry
  // that throws is logged and the rest still run.
  void Invoke() const;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);
  // Removes run-time listeners only.
  void RemoveAllListeners();
  void AddCall(EventCall call) { calls_.push_back(std::move(call)); }
  const std::vector<EventCall>& Calls() const { return calls_; }
  bool Empty() const { return calls_.empty() && listeners_.empty(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

 private:
  std::vector<EventCall> calls_;
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  mutable std::uint32_t clears_ = 0;  // lets Invoke notice a clear made by a listener
  mutable bool* alive_ = nullptr;      // the running Invoke's flag, cleared when this list dies
};

}  // namespace platform
