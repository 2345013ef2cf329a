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

  void Append(Entry e) {
    Lists& l = Writable();
    l.targets.push_back(e.target);
    l.ids.push_back(e.id);
  }

  void Remove(const Entry& e) {
    Lists& l = Writable();
    for (std::size_t i = l.targets.size(); i-- > 0;)
      if (l.targets[i] == e.target) {
        l.targets.erase(l.targets.begin() + static_cast<std::ptrdiff_t>(i));
        l.ids.erase(l.ids.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  bool Empty() const { return Current().targets.empty(); }
  std::size_t Size() const { return Current().targets.size(); }
  Target* TargetAt(std::size_t i) const { return Current().targets[i]; }

  void Run() {
    const std::size_t n = items_.targets.size();
    if (n == 0) return;
    if (running_ == 0 && epoch_ != platform::handles::g_destroyEpoch) Sweep();
    ++running_;
    struct Unlock {
      CallbackList& list;
      ~Unlock() {
        if (--list.running_ == 0 && list.pendingValid_) {
          list.items_.targets.swap(list.pending_.targets);
          list.items_.ids.swap(list.pending_.ids);
          list.pendingValid_ = false;
        }
      }
    } unlock{*this};
    const std::uint64_t epoch = platform::handles::g_destroyEpoch;
    Target* const* targets = items_.targets.data();
    const platform::ObjectId* ids = items_.ids.data();
    // The pass never sees a change (changes go to pending_ until it ends), so n holds.
    for (std::size_t i = 0; i < n; ++i) {
      // Something died during this pass: only then is each target checked.
      if (platform::handles::g_destroyEpoch != epoch) [[unlikely]] {
        if (Dead(ids[i])) continue;
      }
      Call(targets[i]);
    }
  }

 private:
  struct Lists {
    std::vector<Target*> targets;
    std::vector<platform::ObjectId> ids;
  };
  // Entries without a handle (targets that are not scene things) are never swept.
  static bool Dead(platform::ObjectId id) { return id.index != 0 && !platform::handles::Resolve(id); }
  const Lists& Current() const { return pendingValid_ ? pending_ : items_; }
  Lists& Writable() {
    if (running_ == 0) return items_;
    if (!pendingValid_) {
      // assign keeps the capacity: no allocation in steady play.
      pending_.targets.assign(items_.targets.begin(), items_.targets.end());
      pending_.ids.assign(items_.ids.begin(), items_.ids.end());
      pendingValid_ = true;
    }
    return pending_;
  }
  void Sweep() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < items_.targets.size(); ++r) {
      if (Dead(items_.ids[r])) continue;
      items_.targets[w] = items_.targets[r];
      items_.ids[w] = items_.ids[r];
      ++w;
    }
    items_.targets.resize(w);
    items_.ids.resize(w);
    epoch_ = platform::handles::g_destroyEpoch;
  }

  Lists items_;
  Lists pending_;
  bool pendingValid_ = false;
  int running_ = 0;
  std::uint64_t epoch_ = 0;
};

}  // namespace core
