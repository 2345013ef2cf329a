// The single-instance accessor every manager offers as `Instance`. A manager
// keeps a static Ref to its live instance; a Ref to a destroyed component
// reads as empty, so a reloaded scene's manager is never handed out stale.
//
// Two forms:
//   SearchInstance(_Instance): when empty, finds the first active component
//     of the class in the loaded scenes, stores and returns it;
//   StoredInstance(_Instance): returns what is stored (may be empty).
#pragma once

#include "platform/engine/Engine.h"
#include "platform/object/Object.h"

namespace core {

template <class T>
T* SearchInstance(platform::Ref<T>& stored) {
  if (T* live = stored.Get()) return live;
  if (!platform::Engine::HasCurrent()) return nullptr;
  T* found = platform::FindFirstActive<T>();
  stored = found;
  return found;
}

template <class T>
T* StoredInstance(const platform::Ref<T>& stored) {
  return stored.Get();
}

// Claims `stored` for `self` unless a live instance holds it already; a
// duplicate is never destroyed here. True when `self` took it.
template <class T>
bool ClaimInstance(platform::Ref<T>& stored, T& self) {
  if (stored.Get()) return false;
  stored = &self;
  return true;
}

}  // namespace core
