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
  EventList(const EventList& o) : name_(o.name_), calls_(o.calls_), listeners_(o.listeners_), nextId_(o.nextId_) {}
  EventList& operator=(const EventList& o) {
    name_ = o.name_;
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
  //
  // Lists that invoke each other (a button whose click clicks itself) nest at
  // most kMaxDepth deep: the invoke that would go deeper is refused with a
  // logged error naming the list, and the lists nested in the outermost one
  // return without running their remaining entries, so a list that calls
  // itself twice cannot fan out into 2^32 calls. The outermost list then goes
  // on with its next entry.
  static constexpr int kMaxDepth = 32;
  void Invoke() const;
  // How log lines name the list (content names it after its field and owner).
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }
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
  std::string name_;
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
