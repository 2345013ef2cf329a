// The engine: owns the scenes, the clock, the routines, the preference store
// and the services (physics, animation, camera rig, ...), and runs a frame.
//
// Engine::Step(dt) runs one frame in this order, the same in the window,
// headless and in tests:
//   input -> first-frame moments -> physics steps (each: physics-step moments,
//   simulation, trigger/collision moments) -> frame moments -> routines ->
//   tweens -> timelines and animators -> late-frame moments -> camera rig ->
//   end-of-frame destruction, scene loads, preference flush -> render.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"

namespace platform {

class Registry;
class SceneManager;
class Scene;
class Settings;

// A facility with per-frame work of its own. Created on first use through
// Engine::GetService<T>(); called at its phases in creation order.
class Service {
 public:
  virtual ~Service() = default;
  virtual void OnInput() {}
  // After the physics-step moments of each fixed step.
  virtual void OnPhysicsSimulate(float /*dt*/) {}
  virtual void OnTweens() {}
  virtual void OnAnimation() {}
  virtual void OnCameraRig() {}
  virtual void OnRender() {}
  // A scene has become live (all created/enabled moments ran).
  virtual void OnSceneLoaded(Scene&) {}
  // A scene is about to go: its objects still exist.
  virtual void OnSceneUnloading(Scene&) {}
  // Services run each phase in this order, lowest first (ties: creation
  // order); the camera rig must follow the physics world in a step, say.
  virtual int Order() const { return 0; }
};

struct EngineConfig {
  const Registry* registry = nullptr;
  std::string contentDir;  // scenes are read from contentDir/scenes/NAME.json
  std::string dataDir;     // empty: nothing is written to disk
  std::uint64_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  void Step(double realDelta);

  Clock& GetClock() { return clock_; }
  Prefs& GetPrefs() { return *prefs_; }
  SceneManager& Scenes() { return *scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  const Registry* GetRegistry() const { return config_.registry; }
  Settings& GetSettings() { return *settings_; }
  const EngineConfig& Config() const { return config_; }

  template <class S>
  S& GetService();
  template <class S>
  S* FindService();

  // A new active object in the active scene (or in `scene`), with no components.
  GameObject& CreateObject(std::string name, bool active = true, Scene* scene = nullptr);
  void Destroy(Object& target);           // at the end of this frame
  void DestroyImmediate(Object& target);  // now
  void KeepAcrossLoads(GameObject& object);

  // Moment plumbing for GameObject and Behaviour.
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void OnBehaviourEnabledChanged(Behaviour& b);
  void OnComponentAttached(GameObject& object, Behaviour& b);

  // Number of behaviours on each moment list (for tests and benchmarks).
  std::size_t FrameListSize() const { return lists_[0].live; }

 private:
  struct MomentList {
    std::vector<Behaviour*> items;
    std::size_t live = 0;
    int iterating = 0;
    bool holes = false;
  };
  void Create(Behaviour& b);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);
  void AddToLists(Behaviour& b);
  void RemoveFromLists(Behaviour& b);
  void RunList(int which);
  // Closes the holes of a moment list, keeping its order.
  void Compact(int which);
  void RunFirstFrames();
  void FlushDestroyQueue();
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  Service* FindServiceByKey(const void* key);
  void AddService(const void* key, std::unique_ptr<Service> s);
  template <class F>
  void Guard(Behaviour& b, const char* moment, F&& f);
  friend class SceneManager;
  friend class Scene;

  EngineConfig config_;
  Clock clock_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<SceneManager> scenes_;
  RoutineScheduler routines_;
  MomentList lists_[3];
  std::vector<Behaviour*> firstFrameQueue_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<ObjectId> destroyBatch_;
  struct ServiceEntry {
    const void* key;
    std::unique_ptr<Service> service;
  };
  std::vector<ServiceEntry> services_;
  Engine* previous_ = nullptr;
};

namespace service_detail {
template <class S>
inline const char kKey = 0;
}

template <class S>
S* Engine::FindService() {
  return static_cast<S*>(FindServiceByKey(&service_detail::kKey<S>));
}

template <class S>
S& Engine::GetService() {
  if (S* s = FindService<S>()) return *s;
  auto owned = std::make_unique<S>(*this);
  S& ref = *owned;
  AddService(&service_detail::kKey<S>, std::move(owned));
  return ref;
}

// Shorthands for components and game code: they act on the running engine.
void Destroy(Object& target);
void DestroyImmediate(Object& target);
void KeepAcrossLoads(GameObject& object);
GameObject& CreateObject(std::string name, bool active = true);
// The first active object carrying exactly this tag, in load order.
GameObject* FindWithTag(std::string_view tag);
// The first object with this name whose hierarchy is active.
GameObject* FindObject(std::string_view name);

namespace find_detail {
// Visits every loaded object (loaded scenes in load order, then the
// persistent scene) depth-first until `visit` returns true.
void ForEachObject(bool (*visit)(GameObject&, void*), void* state);
// The same over the objects active in the hierarchy only: an inactive
// object's subtree is not entered.
void ForEachActiveObject(bool (*visit)(GameObject&, void*), void* state);
}  // namespace find_detail

namespace find_detail {
// Every component of type T on loaded objects, in search order (loaded scenes
// in load order, then the persistent scene, each depth-first), active or not.
// The list is kept until the loaded structure changes (StructureGeneration).
template <class T>
const std::vector<T*>& Candidates() {
  static std::uint64_t built = ~std::uint64_t{0};
  static std::vector<T*> candidates;
  if (built != StructureGeneration()) {
    candidates.clear();
    ForEachObject(
        [](GameObject& go, void* p) {
          for (const auto& c : go.Components())
            if (auto* t = dynamic_cast<T*>(c.get())) static_cast<std::vector<T*>*>(p)->push_back(t);
          return false;
        },
        &candidates);
    built = StructureGeneration();
  }
  return candidates;
}

// Enabled (when a behaviour) on an object active in the hierarchy.
template <class T>
bool Live(T& t) {
  if (!t.Owner().ActiveInHierarchy()) return false;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    return t.Enabled();
  } else {
    auto* b = dynamic_cast<Behaviour*>(&t);
    return !b || b->Enabled();
  }
}
}  // namespace find_detail

// The first component of type T that is enabled on an object active in the
// hierarchy, searching loaded scenes in load order. Which components are of
// type T is kept until the loaded structure changes, so a search in a frame
// that made or destroyed nothing only looks at those.
template <class T>
T* FindFirstActive() {
  for (T* t : find_detail::Candidates<T>())
    if (find_detail::Live(*t)) return t;
  return nullptr;
}

// Calls `visit(T&)` for every such component, in the same order. A visit that
// makes or destroys objects ends the walk there.
template <class T, class F>
void ForEachActive(F&& visit) {
  const std::uint64_t generation = StructureGeneration();
  const std::vector<T*>& candidates = find_detail::Candidates<T>();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!find_detail::Live(*candidates[i])) continue;
    visit(*candidates[i]);
    if (StructureGeneration() != generation) return;
  }
}

// Every component of type T on loaded objects, active or not when asked, in
// the search order (from the same kept list as FindFirstActive); appended.
template <class T>
void FindAll(std::vector<T*>& out, bool includeInactive = false) {
  for (T* t : find_detail::Candidates<T>())
    if (includeInactive || t->Owner().ActiveInHierarchy()) out.push_back(t);
}

}  // namespace platform
