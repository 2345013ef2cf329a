// The base of everything a scene holds (objects and components), and the weak
// handle `Ref<T>` through which one scene thing refers to another.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// Thrown when an empty Ref is dereferenced.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Identity of a live object: a slot in the process-wide handle table and the
// generation that slot had when the object took it. A destroyed object frees
// its slot and bumps the generation, so every old id reads as empty.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace handles {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};
// The table outlives every engine so that statics holding Refs stay safe.
extern Slot* g_slots;
extern std::uint32_t g_count;
// Bumped whenever an object is destroyed; lets hot loops skip liveness checks
// while nothing has died.
extern std::uint64_t g_destroyEpoch;

ObjectId Acquire(Object* object);
void Release(ObjectId id);

inline Object* Resolve(ObjectId id) noexcept {
  if (id.index == 0 || id.index >= g_count) return nullptr;
  const Slot& s = g_slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}
}  // namespace handles

class Object {
 public:
  Object() : id_(handles::Acquire(this)) {}
  virtual ~Object() { handles::Release(id_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The name used in log lines and content paths.
  virtual const std::string& DisplayName() const = 0;

 private:
  ObjectId id_;
};

// A weak reference to a scene object, node or component: reads as empty once
// its target is destroyed. Copying is free; no allocation, no ref counts.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  Ref(T& target) : id_(static_cast<const Object&>(target).Id()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const noexcept { return static_cast<T*>(handles::Resolve(id_)); }
  explicit operator bool() const noexcept { return Get() != nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  void Reset() { id_ = {}; }
  ObjectId Id() const { return id_; }
  // True when the handle was ever set, even if its target is gone now.
  bool WasSet() const { return id_.index != 0; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  T& Deref() const {
    T* t = Get();
    if (!t) throw MissingReference("missing reference: the target has been destroyed or was never set");
    return *t;
  }
  ObjectId id_{};
};

}  // namespace platform
