/*
 * Runs the frame and the life of objects and behaviours. An enabled behaviour enters the
 * first-frame queue, and RunFirstFrames moves it from there into the lists that RunList walks for
 * the frame, late frame and physics moments. Leaving a list or the queue only empties a slot, so
 * positions stay valid while callbacks change things. Destroy collects ids that Step resolves late
 * in the frame, while DestroyImmediate acts at once. The free functions reach the engine through
 * g_current.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/content/Registry.h"
#include "platform/content/Settings.h"
#include "platform/log/Guarded.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneManager.h"

namespace platform {

namespace {
Engine* g_current = nullptr;
enum ListIndex { kFrame = 0, kLate = 1, kPhysics = 2 };
// Indexed by ListIndex, as are lists_, each behaviour's slots_ and the names in RunList; all must
// keep the same order.
constexpr std::uint32_t kListMoment[3] = {kMomentFrame, kMomentLateFrame, kMomentPhysicsStep};
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  // Engines can nest: the destructor puts the previous one back, so they must be destroyed in the
  // reverse order of their creation. g_current is set before the members below are built, so code
  // they call already finds this engine.
  previous_ = g_current;
  g_current = this;
  SeedRandom(config_.seed);
  prefs_ = std::make_unique<Prefs>(config_.dataDir);
  settings_ = std::make_unique<Settings>();
  if (!config_.contentDir.empty()) {
    const std::string path = config_.contentDir + "/settings.json";
    std::string error;
    std::error_code ec;
    // A missing file is no error. A bad one is logged and the engine starts with the defaults plus
    // whatever was read before the fault.
    if (std::filesystem::exists(path, ec) && !settings_->LoadFile(path, error)) LogError(error);
  }
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Scenes shut down first, while services and preferences still exist for anything that runs
  // meanwhile. Services then go from last to first, and the final flush writes preferences changed
  // during this teardown.
  scenes_->Shutdown();
  routines_.Clear();
  while (!services_.empty()) services_.pop_back();
  prefs_->Flush();
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

Service* Engine::FindServiceByKey(const void* key) {
  for (auto& e : services_)
    if (e.key == key) return e.service.get();
  return nullptr;
}

void Engine::AddService(const void* key, std::unique_ptr<Service> s) {
  const int order = s->Order();
  // Keeps services sorted by Order, with equal orders in the order they were added: adding 5 to 0,
  // 10 puts it between them, adding another 10 puts it last.
  auto at = services_.begin();
  while (at != services_.end() && at->service->Order() <= order) ++at;
  services_.insert(at, {key, std::move(s)});
}

template <class F>
void Engine::Guard(Behaviour& b, const char* moment, F&& f) {
  // Taken before the call, because b may be gone by the time the message is built; resolving the
  // id tells whether b may still be read.
  const ObjectId id = b.Id();
  Guarded(std::forward<F>(f), [&] {
    // The failing moment may have destroyed its own behaviour.
    return std::string(moment) + " of " + (handles::Resolve(id) ? b.Owner().Name() : std::string("a destroyed object"));
  });
}

// ---- Frame -------------------------------------------------------------------

void Engine::Step(double realDelta) {
  // Makes this engine current for the whole frame, so the Time and find functions called from
  // callbacks use it, and restores the outer one at the end.
  Engine* outer = g_current;
  g_current = this;
  clock_.unscaledDelta_ = static_cast<float>(realDelta);
  clock_.delta_ = static_cast<float>(realDelta * clock_.scale_);
  clock_.unscaledTime_ += realDelta;
  clock_.scaledTime_ += static_cast<double>(clock_.delta_);
  ++clock_.frame_;

  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnInput();
  RunFirstFrames();

  // Physics runs on scaled time, so a scale of 0 stops it. With nothing left over, a delta of 0.05
  // runs two steps of 0.02 and carries 0.01 into the next frame.
  clock_.physicsAccumulator_ += static_cast<double>(clock_.delta_);
  int steps = 0;
  // The small tolerance keeps rounding from putting off a step that is due. It can leave a tiny
  // negative remainder, which is set to 0 after the loop.
  while (clock_.physicsAccumulator_ + 1e-9 >= Clock::kFixedStep && steps < Clock::kMaxStepsPerFrame) {
    // While this is set, Clock::Delta returns the fixed step, for the behaviours as well as the
    // services' simulation.
    clock_.inPhysicsStep_ = true;
    RunList(kPhysics);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnPhysicsSimulate(Clock::kFixedStep);
    clock_.inPhysicsStep_ = false;
    clock_.physicsAccumulator_ -= Clock::kFixedStep;
    ++steps;
  }
  // Starting from an empty accumulator, a delta of 0.25 runs eight steps (0.16) and drops the
  // other 0.09, while 0.17 keeps its remainder of 0.01.
  if (steps == Clock::kMaxStepsPerFrame && clock_.physicsAccumulator_ > Clock::kFixedStep)
    clock_.physicsAccumulator_ = 0;  // too far behind: drop the backlog rather than spiral
  if (clock_.physicsAccumulator_ < 0) clock_.physicsAccumulator_ = 0;

  RunList(kFrame);
  routines_.Run(clock_.scaledTime_, clock_.frame_);
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnTweens();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnAnimation();
  // Late frames follow routines, tweens and animation, so they see what those moved this frame;
  // camera rigs come after them in turn.
  RunList(kLate);
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnCameraRig();

  // Queued objects go before scenes are processed. The second flush takes those queued during that
  // processing, so they are gone before OnRender.
  FlushDestroyQueue();
  scenes_->Process();
  FlushDestroyQueue();
  prefs_->Flush();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnRender();
  g_current = outer;
}

void Engine::RunList(int which) {
  MomentList& list = lists_[which];
  // The length is fixed before the loop, so behaviours added during a pass wait for the next one.
  // Items are read by index because a callback may grow the vector.
  const std::size_t n = list.items.size();
  if (list.live == 0) return;
  ++list.iterating;
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list.items[i];
    if (!b) continue;
    Guarded(
        [b, which] {
          switch (which) {
            case kFrame: b->OnFrame(); break;
            case kLate: b->OnLateFrame(); break;
            default: b->OnPhysicsStep(); break;
          }
        },
        [&] {
          static constexpr const char* kNames[3] = {"Frame", "Late frame", "Physics step"};
          // The behaviour may have been destroyed by the failing call itself.
          if (list.items[i] == b) return std::string(kNames[which]) + " of " + b->Owner().Name();
          return std::string(kNames[which]);
        });
  }
  // A pass can start inside another, so the list is compacted only when the outermost one ends;
  // moving entries earlier would make the outer loop skip some.
  --list.iterating;
  if (list.iterating == 0 && list.holes) Compact(which);
}

// Slides the remaining behaviours down in their order and rewrites their slots: A, null, C becomes
// A, C with C's slot changed from 2 to 1. Must not run during a pass over the list.
void Engine::Compact(int which) {
  MomentList& list = lists_[which];
  std::size_t w = 0;
  for (std::size_t r = 0; r < list.items.size(); ++r) {
    Behaviour* b = list.items[r];
    if (!b) continue;
    b->slots_[which] = static_cast<std::int32_t>(w);
    list.items[w++] = b;
  }
  list.items.resize(w);
  list.holes = false;
}

void Engine::RunFirstFrames() {
  // The size is read anew each time, so behaviours enabled by another's first frame get theirs in
  // this same call.
  for (std::size_t i = 0; i < firstFrameQueue_.size(); ++i) {
    Behaviour* b = firstFrameQueue_[i];
    if (!b) continue;
    // The entry leaves the queue before the callback, so a behaviour that turns itself off and on
    // there can queue again. started_ keeps its first frame from running twice.
    firstFrameQueue_[i] = nullptr;
    b->queued_ = false;
    if (!b->started_) {
      b->started_ = true;
      Guard(*b, "First frame", [b] { b->OnFirstFrame(); });
    }
    // Its own first frame may have disabled it; a destroyed one left the queue.
    if (b->live_) AddToLists(*b);
  }
  firstFrameQueue_.clear();
}

void Engine::AddToLists(Behaviour& b) {
  for (int w = 0; w < 3; ++w) {
    // A slot of 0 or more means it is already listed, so adding a behaviour twice does no harm.
    if (!(b.moments_ & kListMoment[w]) || b.slots_[w] >= 0) continue;
    MomentList& list = lists_[w];
    b.slots_[w] = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(&b);
    ++list.live;
  }
}

void Engine::RemoveFromLists(Behaviour& b) {
  for (int w = 0; w < 3; ++w) {
    if (b.slots_[w] < 0) continue;
    MomentList& list = lists_[w];
    // The slot is emptied, not erased, so a running pass keeps its place and the other behaviours'
    // slots stay right. Ten entries with four live have six holes, more than half, and are
    // compacted below unless a pass is running.
    list.items[static_cast<std::size_t>(b.slots_[w])] = nullptr;
    b.slots_[w] = -1;
    list.holes = true;
    --list.live;
    // Compact when no pass is running and holes are the larger part: tearing
    // a scene down then costs constant time a behaviour.
    if (list.iterating == 0 && (list.items.size() - list.live) * 2 > list.items.size()) Compact(w);
  }
  if (b.queued_) {
    // Emptied in place too, since the other queued behaviours hold their own positions in
    // queueSlot_.
    firstFrameQueue_[static_cast<std::size_t>(b.queueSlot_)] = nullptr;
    b.queued_ = false;
  }
}

// ---- Object life -------------------------------------------------------------

void Engine::Create(Behaviour& b) {
  if (b.created_) return;
  // Set before the callback, so a nested activation cannot run OnCreated a second time.
  b.created_ = true;
  Guard(b, "Created", [&b] { b.OnCreated(); });
}

void Engine::Enable(Behaviour& b) {
  if (b.live_) return;
  b.live_ = true;
  Guard(b, "Enabled", [&b] { b.OnEnabled(); });
  // OnEnabled may have disabled the behaviour again, hence the second look at live_. One enabled
  // again later also passes through the queue, which is how it gets back into the lists.
  if (b.live_ && !b.queued_) {
    b.queued_ = true;
    b.queueSlot_ = static_cast<std::int32_t>(firstFrameQueue_.size());
    firstFrameQueue_.push_back(&b);
  }
}

void Engine::Disable(Behaviour& b) {
  if (!b.live_) return;
  b.live_ = false;
  // Off the lists before the callback, so no further moments reach it even if OnDisabled throws.
  RemoveFromLists(b);
  Guard(b, "Disabled", [&b] { b.OnDisabled(); });
}

// Creates and enables an object's own behaviours in component order, then descends into its
// children. Disabled behaviours are created as well, but not enabled.
void Engine::ActivateTree(GameObject& go) {
  if (!go.ActiveInHierarchy() || go.destroying_) return;
  // A moment may destroy the object at once (a duplicate single instance
  // removing itself when created): nothing of it is touched after that.
  const ObjectId id = go.Id();
  // Only compares the address of go with what the id resolves to, so it can be asked after go was
  // deleted.
  auto gone = [&go, id] { return handles::Resolve(id) != &go; };
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
    if (!b) continue;
    if (!b->created_) {
      Create(*b);
      if (gone()) return;
      // A component that deactivated its object stops the rest until the object is activated.
      if (!go.ActiveInHierarchy()) return;
    }
    if (b->enabled_ && !b->live_ && i < go.components_.size() && go.components_[i].get() == b) {
      Enable(*b);
      if (gone() || !go.ActiveInHierarchy()) return;
    }
  }
  for (std::size_t i = 0; i < go.Node().ChildCount(); ++i) {
    GameObject& child = go.Node().Child(i).Owner();
    // A child switched off by its own flag keeps its whole subtree inactive until it is activated
    // itself.
    if (child.activeSelf_) ActivateTree(child);
    if (gone() || !go.ActiveInHierarchy()) return;
  }
}

void Engine::DeactivateTree(GameObject& go) {
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
    if (!b) continue;
    // Stopped for disabled behaviours too, for which Disable then returns at once.
    b->StopAllRoutines();
    Disable(*b);
  }
  for (std::size_t i = 0; i < go.Node().ChildCount(); ++i) {
    GameObject& child = go.Node().Child(i).Owner();
    if (child.activeSelf_) DeactivateTree(child);
  }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
  GameObject& go = b.Owner();
  // On an inactive object the flag alone changes; ActivateTree reads it when the object becomes
  // active.
  if (!go.ActiveInHierarchy()) return;
  if (b.enabled_) {
    if (!b.created_) {
      Create(b);
      // OnCreated may have turned the behaviour or its object off, in which case it must not be
      // enabled.
      if (!go.ActiveInHierarchy() || !b.enabled_) return;
    }
    Enable(b);
  } else {
    Disable(b);
  }
}

void Engine::OnComponentAttached(GameObject& go, Behaviour& b) {
  // OnCreated runs even when the object is inactive or the component disabled; only enabling waits
  // for both.
  Create(b);
  if (b.enabled_ && go.ActiveInHierarchy()) Enable(b);
}

GameObject& Engine::CreateObject(std::string name, bool active, Scene* scene) {
  // Without a given scene the object goes to the active one, or to a new empty scene when there is
  // none.
  if (!scene) scene = scenes_->Active();
  if (!scene) scene = &scenes_->CreateEmpty("Untitled");
  auto* go = new GameObject(std::move(name));
  go->activeSelf_ = active;
  scene->AddRoot(go);
  return *go;
}

// Holds an id, not a pointer, so an object queued twice, or destroyed before the flush, is skipped
// when its id no longer resolves.
void Engine::Destroy(Object& target) { destroyQueue_.push_back(target.Id()); }

void Engine::FlushDestroyQueue() {
  while (!destroyQueue_.empty()) {
    // The swap lets callbacks queue more objects while this batch is walked; the outer loop
    // repeats until none are left.
    destroyBatch_.swap(destroyQueue_);
    for (ObjectId id : destroyBatch_)
      if (Object* o = handles::Resolve(id)) DestroyImmediate(*o);
    destroyBatch_.clear();
  }
}

void Engine::DestroyImmediate(Object& target) {
  if (auto* go = dynamic_cast<GameObject*>(&target)) {
    DestroyObjectNow(*go);
  } else if (auto* t = dynamic_cast<Transform*>(&target)) {
    // Destroying a Transform takes its whole object with it.
    DestroyObjectNow(t->Owner());
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    DestroyComponentNow(*c);
  }
}

void Engine::DestroyObjectNow(GameObject& go) {
  // Stops a callback that destroys the same object again from entering twice.
  if (go.destroying_) return;
  const bool live = go.Live() && go.ActiveInHierarchy();
  // The whole tree is deactivated first, so in a live tree each active behaviour gets its Disabled
  // call before any Destroyed call.
  if (live) DeactivateTree(go);
  go.destroying_ = true;
  // Children first.
  while (go.Node().ChildCount() > 0) {
    // Each child takes itself out of the parent's list, which is what ends this loop. Going from
    // the last one keeps that removal cheap.
    DestroyObjectNow(go.Node().Child(go.Node().ChildCount() - 1).Owner());
  }
  for (auto& c : go.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->StopAllRoutines();
      if (b->live_) Disable(*b);
      RemoveFromLists(*b);
      // A behaviour that never had its Created moment gets no Destroyed one either.
      if (b->created_) Guard(*b, "Destroyed", [b] { b->OnDestroyed(); });
    }
  }
  // Unlinked from its parent or scene before the delete, so neither is left with a dangling
  // pointer.
  if (Transform* parent = go.Node().Parent()) {
    EraseFromBack(parent->children_, &go.Node());
    go.Node().parent_ = nullptr;
  } else if (go.scene_) {
    go.scene_->RemoveRoot(&go);
  }
  delete &go;
}

void Engine::DestroyComponentNow(Component& c) {
  GameObject& go = c.Owner();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->StopAllRoutines();
    if (b->live_) Disable(*b);
    RemoveFromLists(*b);
    if (b->created_) Guard(*b, "Destroyed", [b] { b->OnDestroyed(); });
  }
  auto& list = go.components_;
  // Searched only after the callbacks above, which may have added or removed components and
  // shifted positions.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &c) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      StructureChanged();
      break;
    }
}

void Engine::KeepAcrossLoads(GameObject& object) {
  // Moves the entire tree that holds the object, not the object alone. Each object stores its own
  // scene_, so the walk below updates them all.
  GameObject& root = object.Node().Root().Owner();
  Scene& persistent = scenes_->Persistent();
  if (root.scene_ == &persistent) return;
  if (root.scene_) root.scene_->RemoveRoot(&root);
  persistent.AddRoot(&root);
  struct Walk {
    static void Set(Transform& t, Scene* s) {
      t.Owner().scene_ = s;
      for (Transform* c : t.Children()) Set(*c, s);
    }
  };
  Walk::Set(root.Node(), &persistent);
}

// ---- Shorthands --------------------------------------------------------------

void Destroy(Object& target) { Engine::Current().Destroy(target); }
void DestroyImmediate(Object& target) { Engine::Current().DestroyImmediate(target); }
void KeepAcrossLoads(GameObject& object) { Engine::Current().KeepAcrossLoads(object); }
GameObject& CreateObject(std::string name, bool active) { return Engine::Current().CreateObject(std::move(name), active); }

namespace find_detail {
namespace {
// Depth first, a parent before its children; the first visit that returns true ends the search.
bool Visit(GameObject& go, bool (*visit)(GameObject&, void*), void* state) {
  if (visit(go, state)) return true;
  for (std::size_t i = 0; i < go.Node().ChildCount(); ++i)
    if (Visit(go.Node().Child(i).Owner(), visit, state)) return true;
  return false;
}

bool VisitActive(GameObject& go, bool (*visit)(GameObject&, void*), void* state) {
  // An inactive object is skipped with everything below it, even children whose own flag is on.
  if (!go.ActiveSelf()) return false;
  if (visit(go, state)) return true;
  for (std::size_t i = 0; i < go.Node().ChildCount(); ++i)
    if (VisitActive(go.Node().Child(i).Owner(), visit, state)) return true;
  return false;
}

using Visitor = bool (*)(GameObject&, bool (*)(GameObject&, void*), void*);

// Live scenes are walked before the persistent one, so a match in a live scene wins over a
// persistent object.
void EachRoot(Visitor walk, bool (*visit)(GameObject&, void*), void* state) {
  SceneManager& sm = Engine::Current().Scenes();
  for (const auto& scene : sm.Loaded()) {
    if (!scene->IsLive()) continue;
    for (std::size_t i = 0; i < scene->Roots().size(); ++i)
      if (walk(*scene->Roots()[i], visit, state)) return;
  }
  for (std::size_t i = 0; i < sm.Persistent().Roots().size(); ++i)
    if (walk(*sm.Persistent().Roots()[i], visit, state)) return;
}
}  // namespace

void ForEachObject(bool (*visit)(GameObject&, void*), void* state) { EachRoot(Visit, visit, state); }

void ForEachActiveObject(bool (*visit)(GameObject&, void*), void* state) { EachRoot(VisitActive, visit, state); }
}  // namespace find_detail

// Gives the first active object in walk order, or null. The lambda captures nothing so that it
// converts to a plain function pointer, and the state travels through the void pointer.
GameObject* FindWithTag(std::string_view tag) {
  struct State {
    std::string_view tag;
    GameObject* found = nullptr;
  } state{tag};
  find_detail::ForEachActiveObject(
      [](GameObject& go, void* p) {
        auto* s = static_cast<State*>(p);
        if (go.Tag() == s->tag) {
          s->found = &go;
          return true;
        }
        return false;
      },
      &state);
  return state.found;
}

// Compares the full name exactly and takes no path; with several active matches the first in walk
// order is returned.
GameObject* FindObject(std::string_view name) {
  struct State {
    std::string_view name;
    GameObject* found = nullptr;
  } state{name};
  find_detail::ForEachActiveObject(
      [](GameObject& go, void* p) {
        auto* s = static_cast<State*>(p);
        if (go.Name() == s->name) {
          s->found = &go;
          return true;
        }
        return false;
      },
      &state);
  return state.found;
}

// ---- Time --------------------------------------------------------------------

namespace Time {
// Like the other functions here, throws std::logic_error when no engine is running, because
// Engine::Current does.
float Delta() { return Engine::Current().GetClock().Delta(); }
bool InPhysicsStep() { return Engine::Current().GetClock().InPhysicsStep(); }
float UnscaledDelta() { return Engine::Current().GetClock().UnscaledDelta(); }
double Now() { return Engine::Current().GetClock().ScaledTime(); }
double UnscaledNow() { return Engine::Current().GetClock().UnscaledTime(); }
float Scale() { return Engine::Current().GetClock().Scale(); }
void SetScale(float scale) { Engine::Current().GetClock().SetScale(scale); }
void SetTargetFrameRate(int fps) { Engine::Current().GetClock().SetTargetFrameRate(fps); }
int TargetFrameRate() { return Engine::Current().GetClock().TargetFrameRate(); }
std::uint64_t FrameCount() { return Engine::Current().GetClock().FrameCount(); }
}  // namespace Time

}  // namespace platform
