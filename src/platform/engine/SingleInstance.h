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
//
// A lower layer that must call up (the HUD reaching the mission flow) declares
// a narrow interface; the upper component implements it and claims the
// interface's Single with ClaimInstance(slot, *this, *this). An interface
// names the manager an absent instance is reported as:
//   static constexpr const char* kInstanceName = "ActivityManager";
#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/object/Object.h"

namespace platform {

namespace single_detail {
// "no GameManager in the loaded scenes", from the class's own name.
[[noreturn]] void ThrowMissing(const std::type_info& type);
[[noreturn]] void ThrowMissing(const char* name);
}  // namespace single_detail

template <class T>
class Single {
 public:
  Single() = default;
  Single(std::nullptr_t) {}
  template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>
  Single(U* live) : id_(live ? static_cast<const Object*>(live)->Id() : ObjectId{}), ptr_(live) {}
  template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>
  Single(const Ref<U>& live) : Single(live.Get()) {}
  // An interface `impl` of the scene thing `owner`: empty once the owner is gone.
  Single(const Object& owner, T& impl) : id_(owner.Id()), ptr_(&impl) {}

  T* Get() const noexcept { return handles::Resolve(id_) ? ptr_ : nullptr; }
  explicit operator bool() const noexcept { return Get() != nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  // Kept as a field, it stays a weak reference.
  operator Ref<T>() const
    requires std::is_base_of_v<Object, T>
  {
    return Get();
  }

  friend bool operator==(const Single& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Single& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T& Deref() const {
    T* t = Get();
    if (!t) {
      if constexpr (requires { T::kInstanceName; }) single_detail::ThrowMissing(T::kInstanceName);
      else single_detail::ThrowMissing(typeid(T));
    }
    return *t;
  }
  ObjectId id_{};
  T* ptr_ = nullptr;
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

// The same for an interface that `owner` implements as `impl`.
template <class I>
bool ClaimInstance(Single<I>& stored, const Object& owner, std::type_identity_t<I>& impl) {
  if (stored.Get()) return false;
  stored = Single<I>(owner, impl);
  return true;
}

}  // namespace platform
