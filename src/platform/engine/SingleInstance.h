// The single-instance accessor a manager offers as `Instance`: the manager
// keeps a static Ref to its live instance and hands it out as a Single<T>.
// Reaching through an absent or destroyed instance throws MissingReference
// naming the manager, which the engine logs as the failed call's error (an
// event-list entry, a moment, a routine step) before it goes on:
//
//   GameManager::Instance()->SetControlls(false);   // no hub: a logged error
//   if (auto hub = GameManager::Instance()) ...      // optional: test first
//
// There is no conversion to a raw pointer; Get() gives one, possibly null,
// for code that checks it, and a Ref field may keep it.
#pragma once

#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/object/Object.h"

namespace platform {

namespace single_detail {
// "no GameManager in the loaded scenes", from the class's own name.
[[noreturn]] void ThrowMissing(const std::type_info& type);
}  // namespace single_detail

template <class T>
class Single {
 public:
  Single() = default;
  Single(T* live) : ref_(live) {}
  Single(const Ref<T>& live) : ref_(live) {}

  T* Get() const noexcept { return ref_.Get(); }
  explicit operator bool() const noexcept { return Get() != nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  // Kept as a field, it stays a weak reference.
  operator Ref<T>() const { return ref_; }

  friend bool operator==(const Single& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Single& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T& Deref() const {
    T* t = Get();
    if (!t) single_detail::ThrowMissing(typeid(T));
    return *t;
  }
  Ref<T> ref_;
};

// The stored instance; when it is empty, the first active component of the
// class in the loaded scenes, which is then stored.
template <class T>
Single<T> SearchInstance(Ref<T>& stored) {
  if (T* live = stored.Get()) return live;
  if (!Engine::HasCurrent()) return {};
  T* found = FindFirstActive<T>();
  stored = found;
  return found;
}

// Only what is stored (may be empty).
template <class T>
Single<T> StoredInstance(const Ref<T>& stored) {
  return stored;
}

// Claims `stored` for `self` unless a live instance holds it already; a
// duplicate is never destroyed here. True when `self` took it.
template <class T>
bool ClaimInstance(Ref<T>& stored, T& self) {
  if (stored.Get()) return false;
  stored = &self;
  return true;
}

}  // namespace platform
