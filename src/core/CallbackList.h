// The hub's callback lists: ordered entries of (target object, operation).
//
// - Appending adds at the end, even when an equal entry is present.
// - Removing deletes the last equal entry; an absent entry changes nothing.
// - Running calls the entries in order of appending, each once. A change
//   made during a pass is seen from the next pass; the pass in progress goes
//   over the list as it was when it began.
// - A throwing entry ends the pass (the exception leaves Run); the next pass
//   starts again at the first entry.
//
// Entries hold the target's handle too, so a target destroyed without
// removing itself is skipped rather than called.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/object/Object.h"

namespace core {

template <class Target, void (*Call)(Target*)>
class CallbackList {
 public:
  struct Entry {
    Target* target = nullptr;
    platform::ObjectId id{};
    friend bool operator==(const Entry& a, const Entry& b) { return a.target == b.target; }
  };

  void Append(Entry e) { Writable().push_back(e); }

  void Remove(const Entry& e) {
    std::vector<Entry>& list = Writable();
    for (std::size_t i = list.size(); i-- > 0;)
      if (list[i] == e) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  bool Empty() const { return Current().empty(); }
  std::size_t Size() const { return Current().size(); }
  const std::vector<Entry>& Entries() const { return Current(); }

  void Run() {
    if (items_.empty()) return;
    if (running_ == 0 && epoch_ != platform::handles::g_destroyEpoch) Sweep();
    ++running_;
    struct Unlock {
      CallbackList& list;
      ~Unlock() {
        if (--list.running_ == 0 && list.pendingValid_) {
          list.items_.swap(list.pending_);
          list.pendingValid_ = false;
        }
      }
    } unlock{*this};
    const std::uint64_t epoch = platform::handles::g_destroyEpoch;
    const Entry* data = items_.data();
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Something died during this pass: only then is each target checked.
      if (platform::handles::g_destroyEpoch != epoch && Dead(data[i])) continue;
      Call(data[i].target);
    }
  }

 private:
  // Entries without a handle (targets that are not scene things) are never swept.
  static bool Dead(const Entry& e) { return e.id.index != 0 && !platform::handles::Resolve(e.id); }
  const std::vector<Entry>& Current() const { return pendingValid_ ? pending_ : items_; }
  std::vector<Entry>& Writable() {
    if (running_ == 0) return items_;
    if (!pendingValid_) {
      pending_.assign(items_.begin(), items_.end());  // keeps its capacity: no allocation in steady play
      pendingValid_ = true;
    }
    return pending_;
  }
  void Sweep() {
    std::erase_if(items_, [](const Entry& e) { return Dead(e); });
    epoch_ = platform::handles::g_destroyEpoch;
  }

  std::vector<Entry> items_;
  std::vector<Entry> pending_;
  bool pendingValid_ = false;
  int running_ = 0;
  std::uint64_t epoch_ = 0;
};

}  // namespace core
