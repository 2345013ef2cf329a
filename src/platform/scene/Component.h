// Components: what a scene object is made of. `Behaviour` is a component with
// an enabled switch and the moments the engine calls (see Engine.h for when).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/object/Object.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class Routine;

class Component : public Object {
 public:
  ~Component() override = default;
  GameObject& Owner() const { return *owner_; }
  Transform& Node() const;
  const std::string& DisplayName() const override;
  // The registered type, or null for a type that was never registered.
  const TypeInfo* Type() const { return type_; }

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Registry;
  friend class SceneLoader;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
};

// The moments a behaviour can take; the engine keeps one list per moment and
// puts a behaviour only on the lists of the moments its class overrides.
enum Moment : std::uint32_t {
  kMomentFrame = 1u << 0,
  kMomentLateFrame = 1u << 1,
  kMomentPhysicsStep = 1u << 2,
  kMomentFirstFrame = 1u << 3,
};

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;
  // Its enabled moment ran and its disabled moment has not (yet) run.
  bool IsLive() const { return live_; }

  // Starts a timed routine owned by this behaviour; it runs at once up to its
  // first wait.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  int RoutineCount() const { return routines_; }

  // Moments. Override only those the class needs.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerEntered(Collider&) {}
  virtual void OnTriggerLeft(Collider&) {}
  virtual void OnCollisionEntered(const Collision&) {}
  virtual void OnCollisionLeft(const Collision&) {}
  // The body of this object fell below the kill height (once per fall).
  // True when this behaviour put it back; when none does, the object is
  // deactivated.
  virtual bool OnFellOutOfWorld() { return false; }
  // The animator's root motion of this frame; see the animator.
  virtual void OnRootMotion() {}
  // Whether this class takes the root-motion moment (then the animator does not move the node itself).
  bool TakesRootMotion() const { return takesRootMotion_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class RoutineScheduler;
  friend class SceneLoader;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;    // first-frame moment has run
  bool live_ = false;       // enabled moment ran and disabled has not
  bool queued_ = false;     // waiting for the first-frame phase
  std::int32_t queueSlot_ = -1;  // its place in that queue while queued_
  bool takesRootMotion_ = false;
  std::uint32_t moments_ = 0;
  std::int32_t slots_[3] = {-1, -1, -1};  // position on the frame, late-frame, physics-step lists
  int routines_ = 0;
};

// Which moments T overrides, found at compile time.
template <class T>
constexpr std::uint32_t MomentsOf() {
  using Plain = void (Behaviour::*)();
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), Plain>) m |= kMomentFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), Plain>) m |= kMomentLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), Plain>) m |= kMomentPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnFirstFrame), Plain>) m |= kMomentFirstFrame;
  return m;
}
template <class T>
constexpr bool TakesRootMotionOf() {
  return !std::is_same_v<decltype(&T::OnRootMotion), void (Behaviour::*)()>;
}

}  // namespace platform
