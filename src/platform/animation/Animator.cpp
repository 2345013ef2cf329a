/*
 * Runs a shared, read-only controller for one object: layered states, transitions, parameters,
 * events, root motion and the bone pose. Bind builds the per-object run state; parameter setters
 * and state requests only store values, and Evaluate acts on them. It steps the layers in order,
 * writes the blended pose, then hands out root motion. Events, state behaviours and root motion
 * handlers are outside code that may rebind, disable or destroy the animator, so the steps that
 * run them return false once the guard taken at the start no longer holds, and their callers stop
 * at once.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimatorSystem.h"
#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Guarded.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

const std::string kNoName;
// Operations that take no argument are invoked with this one, and text operations get the empty
// text below when the event carries no string.
const EventArg kNoArg;
const EventArg kEmptyText = std::string();
// More loops than this in one frame only come from absurd speeds; the older
// ones' events are dropped rather than stall the frame.
constexpr double kMaxLoopsPerFrame = 64;

const Registry& RegistryForFields() {
  if (Engine::HasCurrent())
    if (const Registry* r = Engine::Current().GetRegistry()) return *r;
  // Allocated once and never deleted, so the returned reference stays valid even during shutdown.
  static const Registry* empty = new Registry();
  return *empty;
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
  // An animator that is still registered has to leave the system before its memory goes.
  if (system_) system_->Unregister(*this);
}

// ---- Controller ----------------------------------------------------------------

const std::string& Animator::ControllerName() const { return controller_ ? controllerName_ : kNoName; }

// Any failure logs its reason and leaves the animator with no controller, rather than running on
// with the previous one.
void Animator::SetController(std::string_view name) {
  if (name.empty()) {
    Bind(nullptr, {});
    return;
  }
  // Naming the controller already bound keeps its states and parameters as they are. The overload
  // that takes a pointer has no such test and restarts everything.
  if (controller_ && name == controllerName_) return;
  if (!Engine::HasCurrent()) {
    LogError("Animator on \"" + Owner().Name() + "\": no engine is running to load controller \"" +
             std::string(name) + "\"");
    Bind(nullptr, {});
    return;
  }
  std::string error;
  auto controller = Engine::Current().GetService<AnimatorSystem>().Controller(name, error);
  if (!controller) {
    LogError("Animator on \"" + Owner().Name() + "\": " + error);
    Bind(nullptr, {});
    return;
  }
  Bind(std::move(controller), std::string(name));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // The name is read before the pointer is moved from.
  std::string name = controller ? controller->name : std::string();
  Bind(std::move(controller), std::move(name));
}

// Drops all run state and builds it anew for the given controller; null leaves the animator idle
// with no parameters and no layers.
void Animator::Bind(std::shared_ptr<const AnimatorController> controller, std::string name) {
  // Guards taken under the previous binding stop matching from here on, which makes an evaluation
  // in progress return before it touches the layers replaced below.
  ++generation_;
  // The call may come from inside one of these behaviours, so they are parked instead of destroyed
  // while their code is still running.
  for (auto& b : behaviours_) retiredBehaviours_.push_back(std::move(b));
  behaviours_.clear();
  if (controller_) retiredController_ = std::move(controller_);
  controller_ = std::move(controller);
  controllerName_ = std::move(name);
  // With no callback running nothing can be using the parked objects, so they go now; otherwise
  // the next Evaluate lets them go.
  if (callbacks_ == 0) {
    retiredBehaviours_.clear();
    retiredController_.reset();
  }
  params_.clear();
  layers_.clear();
  warned_.clear();
  deltaPosition_ = Vec3(0);
  deltaRotation_ = Identity();
  velocity_ = Vec3(0);
  if (!controller_) return;

  params_.resize(controller_->parameters.size());
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const AnimatorParameter& p = controller_->parameters[i];
    // A slot carries all three kinds of value and the parameter's type decides which one is used.
    // Triggers share boolValue with bools.
    params_[i].value = p.defaultFloat;
    params_[i].intValue = p.defaultInt;
    params_[i].boolValue = p.defaultBool;
  }
  ControllerContext ctx(RegistryForFields(), controller_->file);
  layers_.resize(controller_->layers.size());
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& desc = controller_->layers[li];
    LayerRun& run = layers_[li];
    // The base layer has full weight whatever its description says, as there is nothing below it
    // to blend with.
    run.weight = li == 0 ? 1.0f : desc.defaultWeight;
    run.current.state = desc.defaultState;
    // The start state applies to the base layer alone. An unknown name gives a warning and the
    // layer keeps its default state.
    if (li == 0 && !startState_.empty()) {
      const int start = desc.FindState(startState_);
      if (start >= 0) run.current.state = start;
      else
        LogWarning("Animator on \"" + Owner().Name() + "\": no start state \"" + startState_ + "\" in layer \"" +
                       desc.name + "\"" + NearestSuffix(startState_, desc.StateNames()),
                   Owner().Name());
    }
    // Behaviours of all layers lie in one flat list, and state s owns the entries from
    // firstBehaviour[s] up to, but not including, firstBehaviour[s + 1]. States with 2, 0 and 1
    // behaviours in the first layer give 0, 2, 2, 3, which is why there is one entry more than
    // there are states.
    run.firstBehaviour.reserve(desc.states.size() + 1);
    for (const AnimatorState& s : desc.states) {
      // Taken from the list's real size, so a behaviour that could not be created shortens its
      // state's range and does not shift the others.
      run.firstBehaviour.push_back(static_cast<std::uint32_t>(behaviours_.size()));
      for (const StateBehaviourDef& def : s.behaviours) {
        try {
          behaviours_.push_back(CreateStateBehaviour(*def.type, def.fields, ctx, def.pointer + "/fields"));
        } catch (const ContentError& e) {
          // The file was checked when read; only a type re-registered since can fail here.
          LogError(std::string("Animator on \"") + Owner().Name() + "\": " + e.what());
        }
      }
    }
    // Closes the range of the last state.
    run.firstBehaviour.push_back(static_cast<std::uint32_t>(behaviours_.size()));
  }
}

// ---- Warnings --------------------------------------------------------------------

template <class Text>
void Animator::WarnOnce(std::string_view key, Text&& text) const {
  // The text is passed as a callable so that the message, with its search for the nearest name, is
  // built just for the first warning under a key. Bind empties the list, so a new controller warns
  // afresh.
  for (const auto& w : warned_)
    if (w == key) return;
  warned_.emplace_back(key);
  LogWarning("Animator on \"" + Owner().Name() + "\": " + text(), Owner().Name());
}

// ---- Parameters --------------------------------------------------------------------

int Animator::Param(std::string_view name, AnimatorParameterType type) const {
  // Gives the parameter's index, or -1 when there is no controller, no such name or another type.
  // Setters then do nothing and getters give false or 0. A missing controller is the one silent
  // case.
  if (!controller_) return -1;
  const int i = controller_->FindParameter(name);
  if (i < 0) {
    WarnOnce(name, [&] {
      return "no parameter \"" + std::string(name) + "\"" + NearestSuffix(name, controller_->ParameterNames());
    });
    return -1;
  }
  const AnimatorParameterType actual = controller_->parameters[static_cast<std::size_t>(i)].type;
  // Types must match exactly: GetBool on a trigger warns and gives false, even while the trigger
  // is set.
  if (actual != type) {
    WarnOnce(name, [&] {
      return "parameter \"" + std::string(name) + "\" is a " + std::string(ParameterTypeName(actual)) + ", not a " +
             std::string(ParameterTypeName(type));
    });
    return -1;
  }
  return i;
}

int Animator::ParamById(int id, AnimatorParameterType type) const {
  if (!controller_) return -1;
  for (std::size_t i = 0; i < controller_->parameters.size(); ++i) {
    const AnimatorParameter& p = controller_->parameters[i];
    // An id is compared with the stored hash of each parameter. With the id found but the type
    // wrong, the lookup goes on by name to reuse that warning.
    if (p.hash != id) continue;
    if (p.type == type) return static_cast<int>(i);
    return Param(p.name, type);  // says what is wrong
  }
  std::string key = "id ";
  key += std::to_string(id);
  WarnOnce(key, [&] { return "no parameter has the id " + std::to_string(id); });
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = Param(name, AnimatorParameterType::Bool); i >= 0) params_[static_cast<std::size_t>(i)].boolValue = value;
}
void Animator::SetBool(int id, bool value) {
  if (const int i = ParamById(id, AnimatorParameterType::Bool); i >= 0) params_[static_cast<std::size_t>(i)].boolValue = value;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && params_[static_cast<std::size_t>(i)].boolValue;
}
bool Animator::GetBool(int id) const {
  const int i = ParamById(id, AnimatorParameterType::Bool);
  return i >= 0 && params_[static_cast<std::size_t>(i)].boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = Param(name, AnimatorParameterType::Float); i >= 0) params_[static_cast<std::size_t>(i)].value = value;
}
void Animator::SetFloat(int id, float value) {
  if (const int i = ParamById(id, AnimatorParameterType::Float); i >= 0) params_[static_cast<std::size_t>(i)].value = value;
}
// Moves the value towards the target over several calls instead of jumping. The damping velocity
// stays in the slot between calls, so this is meant to be called every frame with that frame's dt;
// a plain SetFloat changes the value but leaves the velocity.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float dt) {
  if (const int i = Param(name, AnimatorParameterType::Float); i >= 0) {
    ParameterSlot& p = params_[static_cast<std::size_t>(i)];
    p.value = SmoothDamp(p.value, value, p.dampVelocity, dampTime, dt);
  }
}
void Animator::SetFloat(int id, float value, float dampTime, float dt) {
  if (const int i = ParamById(id, AnimatorParameterType::Float); i >= 0) {
    ParameterSlot& p = params_[static_cast<std::size_t>(i)];
    p.value = SmoothDamp(p.value, value, p.dampVelocity, dampTime, dt);
  }
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Param(name, AnimatorParameterType::Float);
  return i >= 0 ? params_[static_cast<std::size_t>(i)].value : 0.0f;
}
float Animator::GetFloat(int id) const {
  const int i = ParamById(id, AnimatorParameterType::Float);
  return i >= 0 ? params_[static_cast<std::size_t>(i)].value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = Param(name, AnimatorParameterType::Int); i >= 0) params_[static_cast<std::size_t>(i)].intValue = value;
}
void Animator::SetInteger(int id, int value) {
  if (const int i = ParamById(id, AnimatorParameterType::Int); i >= 0) params_[static_cast<std::size_t>(i)].intValue = value;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Param(name, AnimatorParameterType::Int);
  return i >= 0 ? params_[static_cast<std::size_t>(i)].intValue : 0;
}
int Animator::GetInteger(int id) const {
  const int i = ParamById(id, AnimatorParameterType::Int);
  return i >= 0 ? params_[static_cast<std::size_t>(i)].intValue : 0;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it, or a
// controller is bound. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
  if (const int i = Param(name, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<std::size_t>(i)].boolValue = true;
}
void Animator::SetTrigger(int id) {
  if (const int i = ParamById(id, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<std::size_t>(i)].boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (const int i = Param(name, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<std::size_t>(i)].boolValue = false;
}
void Animator::ResetTrigger(int id) {
  if (const int i = ParamById(id, AnimatorParameterType::Trigger); i >= 0) params_[static_cast<std::size_t>(i)].boolValue = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = Param(name, AnimatorParameterType::Trigger);
  return i >= 0 && params_[static_cast<std::size_t>(i)].boolValue;
}

// Asks without a warning, unlike the getters, and looks at the name alone, not at the type.
bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

// ---- States and layers -------------------------------------------------------------

void Animator::QueueRequest(std::string_view state, int layer, float seconds, float offset, bool offsetInSeconds) {
  if (!controller_) return;
  if (layer < 0 || layer >= LayerCount()) {
    const std::string key = "layer " + std::to_string(layer);
    WarnOnce(key, [&] { return "no layer " + std::to_string(layer); });
    return;
  }
  const AnimatorLayer& desc = controller_->layers[static_cast<std::size_t>(layer)];
  const int index = desc.FindState(state);
  if (index < 0) {
    WarnOnce(state, [&] {
      return "no state \"" + std::string(state) + "\" in layer \"" + desc.name + "\"" +
             NearestSuffix(state, desc.StateNames());
    });
    return;
  }
  const AnimatorState& target = desc.states[static_cast<std::size_t>(index)];
  // Offsets are kept as a share of the state's length: 0.5 seconds into a state of 2 seconds
  // becomes 0.25.
  float normalizedOffset = offsetInSeconds ? offset / target.duration : offset;
  // The negated test turns NaN into 0 as well as negative offsets.
  if (!(normalizedOffset > 0)) normalizedOffset = 0;
  // Nothing changes until StepLayer picks the request up at the next evaluation. A layer holds one
  // request, so a later call before then replaces an earlier one.
  layers_[static_cast<std::size_t>(layer)].request = {index, seconds, normalizedOffset};
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // A fade of 0 seconds makes Begin cut straight to the state.
  QueueRequest(state, layer, 0, normalizedTime, false);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTimeOffset) {
  QueueRequest(state, layer, seconds, fixedTimeOffset, true);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedOffset) {
  float seconds = normalizedDuration;
  // The fade is a share of the current state's length, turned into seconds at the time of the
  // call: 0.25 in a state of 2 seconds fades for 0.5 seconds. A bad layer is passed on unscaled,
  // since QueueRequest warns about it.
  if (controller_ && layer >= 0 && layer < LayerCount()) {
    const StateSlot& cur = layers_[static_cast<std::size_t>(layer)].current;
    seconds *= controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(cur.state)].duration;
  }
  QueueRequest(state, layer, seconds, normalizedOffset, false);
}

// Needs a bound controller, a valid layer and a slot that holds a state; callers check this first.
AnimatorStateInfo Animator::Info(int layer, const StateSlot& slot) const {
  const AnimatorState& s = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(slot.state)];
  AnimatorStateInfo info;
  info.name = s.name;
  info.nameHash = s.hash;
  // Whole loops are counted in, so 2.25 means a quarter of the way through the third loop.
  info.normalizedTime = static_cast<float>(slot.time);
  info.length = s.duration;
  info.speed = StateSpeed(s);
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return {};
  return Info(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return {};
  const StateSlot& next = layers_[static_cast<std::size_t>(layer)].next;
  // Outside a transition there is no next state and the caller gets a default info.
  return next.state >= 0 ? Info(layer, next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  // A queued request does not count until StepLayer begins it, and a cut never counts, because it
  // replaces the current state without using next.
  return controller_ && layer >= 0 && layer < LayerCount() && layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

int Animator::GetLayerIndex(std::string_view name) const { return controller_ ? controller_->FindLayer(name) : -1; }

std::string_view Animator::GetLayerName(int layer) const {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return {};
  return controller_->layers[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return 0;
  return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!controller_) return;
  if (layer < 0 || layer >= LayerCount()) {
    const std::string key = "layer " + std::to_string(layer);
    WarnOnce(key, [&] { return "no layer " + std::to_string(layer); });
    return;
  }
  // The base layer stays at full weight, so the call is ignored without a warning.
  if (layer == 0) return;
  layers_[static_cast<std::size_t>(layer)].weight = Clamp01(weight);
}

void Animator::SetStartState(std::string_view state) {
  startState_ = state;
  // Once the first evaluation has started the base layer, a new start state no longer moves it;
  // the name is still kept for the next Bind.
  if (!controller_ || layers_.empty() || layers_[0].started || state.empty()) return;
  const AnimatorLayer& base = controller_->layers[0];
  const int index = base.FindState(state);
  if (index < 0) {
    WarnOnce(state, [&] {
      return "no start state \"" + std::string(state) + "\" in layer \"" + base.name + "\"" +
             NearestSuffix(state, base.StateNames());
    });
    return;
  }
  layers_[0].current.state = index;
}

// ---- Bones -------------------------------------------------------------------------

void Animator::SetAvatar(HumanAvatar avatar) {
  avatar_ = std::move(avatar);
  // Cached bones belong to the old paths; dropping them makes the next use look the new paths up.
  for (auto& b : bones_) b.Reset();
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  const int i = static_cast<int>(bone);
  if (i < 0 || i >= kHumanBoneCount) return nullptr;
  const auto slot = static_cast<std::size_t>(i);
  // A cached bone that no longer resolves falls through to a fresh lookup by path, so a rebuilt
  // figure is found again.
  if (Transform* t = bones_[slot].Get()) return t;
  const std::string& path = avatar_.paths[slot];
  if (path.empty()) return nullptr;
  Transform* t = Node().Find(path);
  bones_[slot] = t;
  // The rest pose is recorded when a transform is first found for this bone. Comparing ids keeps a
  // repeated lookup of the same transform, as after SetAvatar, from taking an already posed
  // rotation as its rest.
  if (t && restOf_[slot] != t->Id()) {
    restOf_[slot] = t->Id();
    restRotation_[slot] = t->LocalRotation();
    if (bone == HumanBone::Hips) hipsRest_ = t->LocalPosition();
  }
  return t;
}

Transform* Animator::GetBoneTransform(std::string_view boneName) const {
  HumanBone bone;
  return FindHumanBone(boneName, bone) ? GetBoneTransform(bone) : nullptr;
}

// ---- Registration with the animation phase ------------------------------------------

void Animator::OnEnabled() {
  if (Engine::HasCurrent()) Engine::Current().GetService<AnimatorSystem>().Register(*this);
  // The rest pose is the one at enable, before this or another animator of the
  // same bones (a figure's model animator in a cutscene) has posed them.
  for (int b = 0; b < kHumanBoneCount; ++b) GetBoneTransform(static_cast<HumanBone>(b));
}

void Animator::OnDisabled() {
  if (system_) system_->Unregister(*this);
}

// ---- Evaluation ----------------------------------------------------------------------

bool Animator::Intact(const Guard& g) {
  // The handle is resolved before the pointer is used, because the animator may have been
  // destroyed. After that, a changed generation means a new binding, and a disabled animator
  // counts as gone too.
  if (handles::Resolve(g.id) != g.self) return false;
  const auto* self = static_cast<const Animator*>(g.self);
  return self->generation_ == g.generation && self->IsActiveAndEnabled();
}

template <class F>
void Animator::Guarded(const char* moment, const Guard& g, F&& f) {
  // While this count is above 0, Bind parks old behaviours and the old controller instead of
  // freeing them.
  ++callbacks_;
  platform::Guarded(std::forward<F>(f), [&] {
    // The callback may have destroyed the animator, so its owner is asked for a name only if the
    // handle still leads here.
    const bool here = handles::Resolve(g.id) == g.self;
    return std::string(moment) + " of " + (here ? Owner().Name() : std::string("an animator"));
  });
  // For the same reason this member is touched only after the handle has been checked.
  if (handles::Resolve(g.id) == g.self) --callbacks_;
}

void Animator::Evaluate(float dt) {
  // Parked by a Bind that ran inside a callback, and let go now that a new evaluation begins.
  retiredBehaviours_.clear();
  retiredController_.reset();
  if (!controller_) {
    // Without a controller the last frame's motion must not linger for readers of the deltas and
    // velocity.
    deltaPosition_ = Vec3(0);
    deltaRotation_ = Identity();
    velocity_ = Vec3(0);
    return;
  }
  const Guard g{Id(), this, generation_};
  const float eff = speed_ > 0 ? dt * speed_ : 0.0f;  // NaN plays as 0 too
  Motion total;
  for (int li = 0; li < LayerCount(); ++li) {
    Motion m;
    // Tells a layer without root motion from one that stands still. The former leaves the motion
    // below alone; blending it in as zero would slow the figure down.
    bool has = false;
    // Outside code ended this run, so neither the pose nor root motion is written for the frame.
    if (!StepLayer(li, eff, g, m, has)) return;
    if (li == 0) {
      total = m;
    } else if (has) {
      // Higher layers override what lies below them by their weight.
      const float w = layers_[static_cast<std::size_t>(li)].weight;
      total.displacement = LerpUnclamped(total.displacement, m.displacement, w);
      total.yaw = LerpUnclamped(total.yaw, m.yaw, w);
    }
  }
  // The pose comes first, so root motion handlers already see this frame's bones.
  WritePose();
  // Takes the plain dt, since the motion already includes the playback speed and the velocity is
  // measured against the caller's time.
  DispatchRootMotion(dt, total, g);
}

bool Animator::StepLayer(int li, float eff, const Guard& g, Motion& motion, bool& hasMotion) {
  const auto lu = static_cast<std::size_t>(li);
  const AnimatorLayer& desc = controller_->layers[lu];
  LayerRun& L = layers_[lu];  // stays valid while Intact: only a new binding replaces it

  // The first evaluation enters the starting state here, not in Bind, so its behaviours run inside
  // the guard.
  if (!L.started) {
    L.started = true;
    L.current.fresh = true;
    if (!RunBehaviours(li, L.current, Moment::Enter, g)) return false;
  }
  if (L.request.state >= 0) {
    // Copied and cleared before it is applied, because the behaviours it runs may queue another
    // request, which then waits for the next frame.
    const Request r = L.request;
    L.request = {};
    if (!ApplyRequest(li, r, g)) return false;
  }

  // Both states keep playing during a blend. The elapsed time uses the same scaled step, so a
  // faster animator also fades faster.
  Advance(li, L.current, eff);
  if (L.next.state >= 0) {
    Advance(li, L.next, eff);
    L.elapsed += eff;
  }

  const auto& cur = desc.states[static_cast<std::size_t>(L.current.state)];
  hasMotion = cur.rootMotion;
  // Motion is taken before any transition ends or starts below, so the frame's time is credited to
  // the states that played it.
  motion = SlotMotion(li, L.current);
  if (L.next.state >= 0) {
    hasMotion = hasMotion || desc.states[static_cast<std::size_t>(L.next.state)].rootMotion;
    // The share of the next state: 0.1 seconds into a fade of 0.4 seconds gives 0.25.
    const float w = L.duration > 0 ? Clamp01(L.elapsed / L.duration) : 1.0f;
    const Motion n = SlotMotion(li, L.next);
    motion.displacement = LerpUnclamped(motion.displacement, n.displacement, w);
    motion.yaw = LerpUnclamped(motion.yaw, n.yaw, w);
  }

  // Events come before the end of the transition is handled, so a state on its way out still fires
  // those it passed in its last frame.
  if (!FireEvents(li, L.current, g)) return false;
  if (L.next.state >= 0 && !FireEvents(li, L.next, g)) return false;

  if (L.next.state >= 0 && L.elapsed >= L.duration) {
    // The new state is made current before the old one's exit behaviours run, so they already see
    // it as current; the copy keeps the old slot for their info.
    const StateSlot old = L.current;
    L.current = L.next;
    L.next = {};
    if (!RunBehaviours(li, old, Moment::Exit, g)) return false;
  }
  // Tested after the block above, so a new transition can start in the very frame the last one
  // ended. While a blend runs, the graph starts no other.
  if (L.next.state < 0) {
    const int t = FindTransition(li);
    if (t >= 0 && !StartTransition(li, desc.transitions[static_cast<std::size_t>(t)], g)) return false;
  }

  // A state entered in this frame gets its first update in the next one, so enter and update do
  // not both run in the same frame.
  if (!L.current.fresh && !RunBehaviours(li, L.current, Moment::Update, g)) return false;
  if (L.next.state >= 0 && !L.next.fresh && !RunBehaviours(li, L.next, Moment::Update, g)) return false;
  L.current.fresh = false;
  L.next.fresh = false;
  return true;
}

bool Animator::ApplyRequest(int li, Request r, const Guard& g) {
  LayerRun& L = layers_[static_cast<std::size_t>(li)];
  if (L.next.state >= 0) {
    // Asking again for the state already being faded to lets the fade go on; restarting it on
    // repeated requests would hold it at its beginning. A cut to that state still goes through.
    if (r.seconds > 0 && r.state == L.next.state) return true;
    // Interrupted: the state that dominates the blend so far is kept.
    const float w = L.duration > 0 ? L.elapsed / L.duration : 1.0f;
    StateSlot dropped;
    // At 0.3 seconds of a 0.5 second fade the share is 0.6, so the next state becomes current and
    // the old one exits. At 0.1 seconds it is 0.2 and the next state is dropped instead.
    if (w >= 0.5f) {
      dropped = L.current;
      L.current = L.next;
    } else {
      dropped = L.next;
    }
    L.next = {};
    if (!RunBehaviours(li, dropped, Moment::Exit, g)) return false;
  }
  return Begin(li, r.state, r.seconds, r.offset, g);
}

bool Animator::StartTransition(int li, const AnimatorTransition& t, const Guard& g) {
  // Taking the transition uses up the triggers it tests. Other triggers stay set and can start a
  // later transition.
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      params_[static_cast<std::size_t>(c.parameter)].boolValue = false;
  const LayerRun& L = layers_[static_cast<std::size_t>(li)];
  // Without a fixed duration the value is a share of the current state's length: 0.25 of 2 seconds
  // gives 0.5 seconds.
  float seconds = t.duration;
  if (!t.fixedDuration)
    seconds *= controller_->layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(L.current.state)].duration;
  return Begin(li, t.to, seconds, t.offset, g);
}

bool Animator::Begin(int li, int state, float seconds, float offset, const Guard& g) {
  LayerRun& L = layers_[static_cast<std::size_t>(li)];
  StateSlot to;
  to.state = state;
  // Both times start at the offset, so the skipped part fires no events and gives no motion.
  to.time = to.prevTime = offset;
  to.fresh = true;
  if (seconds <= 0) {
    // A cut: the old state leaves before the new one starts.
    const StateSlot old = L.current;
    L.current = to;
    if (!RunBehaviours(li, old, Moment::Exit, g)) return false;
    return RunBehaviours(li, L.current, Moment::Enter, g);
  }
  // The old state stays current and goes on playing during the blend; its exit behaviours run when
  // StepLayer ends the transition.
  L.next = to;
  L.elapsed = 0;
  L.duration = seconds;
  return RunBehaviours(li, L.next, Moment::Enter, g);
}

int Animator::FindTransition(int li) const {
  // A timeline holding the animator chooses its states; the graph's own transitions wait.
  if (heldByTimeline_) return -1;
  const AnimatorLayer& desc = controller_->layers[static_cast<std::size_t>(li)];
  const StateSlot& cur = layers_[static_cast<std::size_t>(li)].current;
  // All conditions must hold, so a transition without any holds at once and, among a state's own,
  // may wait on its exit time alone.
  const auto holds = [this](const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
      if (!Holds(c)) return false;
    return true;
  };
  // Transitions from any state go before the current state's own, and within each list the first
  // that holds wins. Exit times are not looked at here.
  for (const int ti : desc.anyTransitions) {
    const AnimatorTransition& t = desc.transitions[static_cast<std::size_t>(ti)];
    // Without this, a condition that stays true would start its own state over again and again.
    if (!t.canTransitionToSelf && t.to == cur.state) continue;
    if (holds(t)) return ti;
  }
  for (const int ti : desc.states[static_cast<std::size_t>(cur.state)].transitions) {
    const AnimatorTransition& t = desc.transitions[static_cast<std::size_t>(ti)];
    if (t.hasExitTime && !ExitTimeReached(t, desc.states[static_cast<std::size_t>(cur.state)], cur)) continue;
    if (holds(t)) return ti;
  }
  return -1;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, const StateSlot& slot) {
  const double e = t.exitTime;
  // With an exit time of 0.75, a time of 2.8 is inside the exit part of its loop. A step from 0.7
  // to 1.1 ends outside it, but less 0.75 the times are -0.05 and 0.35, whose floors -1 and 0 show
  // that the exit point was passed.
  if (s.loop && e < 1) {
    // Every loop, from its exit point to its end...
    if (slot.time - std::floor(slot.time) >= e) return true;
    // ...or a frame that jumped over the exit point and past the loop's end.
    return std::floor(slot.time - e) > std::floor(slot.prevTime - e);
  }
  // Clips that do not loop, and exit times of 1 or more, are measured on the total time: 2.5 on a
  // looping state means after two and a half loops.
  return slot.time >= e;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const ParameterSlot& p = params_[static_cast<std::size_t>(c.parameter)];
  // Greater and Less serve both number types; whole numbers are compared as integers, without a
  // detour through float.
  const bool isInt = controller_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
  switch (c.mode) {
    case ConditionMode::If: return p.boolValue;
    case ConditionMode::IfNot: return !p.boolValue;
    case ConditionMode::Greater: return isInt ? p.intValue > c.intThreshold : p.value > c.threshold;
    case ConditionMode::Less: return isInt ? p.intValue < c.intThreshold : p.value < c.threshold;
    case ConditionMode::Equals: return p.intValue == c.intThreshold;
    case ConditionMode::NotEqual: return p.intValue != c.intThreshold;
  }
  return false;
}

float Animator::StateSpeed(const AnimatorState& s) const {
  float speed = s.speed;
  if (s.speedParameter >= 0) speed *= params_[static_cast<std::size_t>(s.speedParameter)].value;
  // Negative and NaN speeds become 0, so a state never plays backwards and its time never falls.
  return speed > 0 ? speed : 0.0f;
}

void Animator::Advance(int li, StateSlot& slot, float eff) const {
  const AnimatorState& s = controller_->layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(slot.state)];
  // The old time is kept so that events and root motion can work on the span this frame covered.
  // Time is in clip lengths: 0.02 seconds at speed 1 in a clip of 0.5 seconds adds 0.04. Loops are
  // not wrapped here, as exit times and events need the full count.
  slot.prevTime = slot.time;
  const double time = slot.time + static_cast<double>(eff) * StateSpeed(s) / s.duration;
  // Absurd speeds stop the clock rather than poison it.
  if (std::isfinite(time)) slot.time = time;
}

// ---- Root motion -----------------------------------------------------------------------

RootMotionKey Animator::Sample(const AnimatorState& s, int node, float t) const {
  // Evaluates the motion tree from one node down: a leaf gives its constant or keyed velocity, a
  // blend node mixes two neighbouring children by its parameter.
  const MotionNode& n = s.motion[static_cast<std::size_t>(node)];
  const auto mix = [](const RootMotionKey& a, const RootMotionKey& b, float f) {
    // The mixed key's time is left at 0 because the callers use the speeds alone.
    return RootMotionKey{0, LerpUnclamped(a.velocity, b.velocity, f), LerpUnclamped(a.angularSpeed, b.angularSpeed, f)};
  };
  if (n.blendParameter < 0) {
    if (n.keys.empty()) return {t, n.velocity, n.angularSpeed};
    // These two returns hold the end values outside the keys and also guarantee that the search
    // below finds a following key.
    if (t <= n.keys.front().normalizedTime) return n.keys.front();
    if (t >= n.keys.back().normalizedTime) return n.keys.back();
    std::size_t i = 0;
    while (t >= n.keys[i + 1].normalizedTime) ++i;
    const RootMotionKey& a = n.keys[i];
    const RootMotionKey& b = n.keys[i + 1];
    return mix(a, b, (t - a.normalizedTime) / (b.normalizedTime - a.normalizedTime));
  }
  const float x = params_[static_cast<std::size_t>(n.blendParameter)].value;
  const auto& th = n.thresholds;
  // The negated test sends NaN to the first child. With both ends handled, the search below stops
  // before the last threshold.
  if (!(x > th.front())) return Sample(s, n.children.front(), t);
  if (x >= th.back()) return Sample(s, n.children.back(), t);
  std::size_t i = 0;
  while (x >= th[i + 1]) ++i;
  // With thresholds 0, 2 and 6 and a parameter of 3, the search stops at the second child and the
  // third gets a share of 0.25. Equal thresholds are stepped over, so the divisor is not 0.
  const float f = (x - th[i]) / (th[i + 1] - th[i]);
  return mix(Sample(s, n.children[i], t), Sample(s, n.children[i + 1], t), f);
}

Animator::Motion Animator::SlotMotion(int li, const StateSlot& slot) const {
  const AnimatorState& s = controller_->layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(slot.state)];
  Motion m;
  if (!s.rootMotion) return m;
  double a = slot.prevTime;
  double b = slot.time;
  if (!s.loop) {
    // A finished clip holds its last pose and moves no more.
    a = std::min(a, 1.0);
    b = std::min(b, 1.0);
  }
  // Clip time covered by the frame, speed included. A finished clip has both ends at 1 and so
  // covers none.
  const float seconds = static_cast<float>((b - a) * s.duration);
  if (!(seconds > 0)) return m;
  // One sample in the middle of the span stands for the whole frame. From 0.4 to 0.6 in a clip of
  // 2 seconds, the velocity at 0.5 is applied for 0.4 seconds. A loop wraps the middle back into
  // the clip.
  double mid = 0.5 * (a + b);
  if (s.loop) mid -= std::floor(mid);
  const RootMotionKey k = Sample(s, 0, static_cast<float>(mid));
  m.displacement = k.velocity * seconds;
  m.yaw = k.angularSpeed * seconds;
  return m;
}

bool Animator::DispatchRootMotion(float dt, const Motion& motion, const Guard& g) {
  Transform& node = Node();
  // Clip motion is in the object's own space and is turned into world space here. The three
  // results are stored before the handlers run, so they can read them.
  deltaPosition_ = node.Rotation() * motion.displacement;
  deltaRotation_ = motion.yaw != 0 ? AngleAxis(motion.yaw, WorldUp()) : Identity();
  velocity_ = dt > 0 ? deltaPosition_ / dt : Vec3(0);
  bool taken = false;
  // The list is read again on each turn, since a handler may add or remove components.
  for (std::size_t i = 0; i < Owner().Components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(Owner().Components()[i].get());
    if (!b || !b->TakesRootMotion() || !b->IsActiveAndEnabled()) continue;
    // One active handler is enough to switch off the default movement below, whether or not it
    // moves the object itself.
    taken = true;
    Guarded("Root motion", g, [b] { b->OnRootMotion(); });
    if (!Intact(g)) return false;
  }
  if (!taken && applyRootMotion_ && (motion.displacement != Vec3(0) || motion.yaw != 0))
    node.SetPositionAndRotation(node.Position() + deltaPosition_, node.Rotation() * deltaRotation_);
  return true;
}

// ---- Pose ---------------------------------------------------------------------------

namespace {

// A keyed value at normalised time t; a looping clip wraps from its last key to its first.
template <class Key, class Value, class Mix>
Value SampleKeys(const std::vector<Key>& keys, float t, bool loop, Value Key::*value, Mix mix) {
  const Key& first = keys.front();
  const Key& last = keys.back();
  if (keys.size() == 1) return first.*value;
  const auto wrap = [&](float from) {
    // The gap runs from the last key over the loop's end to the first. With keys at 0.1 and 0.9 it
    // is 0.2, so time 0.95 is a quarter of the way across; time 0.05 is passed in as 1.05 and is
    // three quarters across.
    const float gap = first.normalizedTime + 1 - last.normalizedTime;
    return gap > 0 ? mix(last.*value, first.*value, (from - last.normalizedTime) / gap) : first.*value;
  };
  if (t < first.normalizedTime) return loop ? wrap(t + 1) : first.*value;
  if (t >= last.normalizedTime) return loop ? wrap(t) : last.*value;
  std::size_t i = 0;
  while (t >= keys[i + 1].normalizedTime) ++i;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  return mix(a.*value, b.*value, (t - a.normalizedTime) / (b.normalizedTime - a.normalizedTime));
}

}  // namespace

void Animator::PoseSum::Clear() {
  // All zeros rather than the identity rotation, because weighted rotations are summed into it.
  turn.fill(Quat(0, 0, 0, 0));
  weight.fill(0);
  hips = 0;
  hipsWeight = 0;
}

void Animator::GatherPose(const AnimatorState& s, int node, float t, float weight, PoseSum& sum) const {
  const MotionNode& n = s.motion[static_cast<std::size_t>(node)];
  if (n.blendParameter >= 0) {
    const float x = params_[static_cast<std::size_t>(n.blendParameter)].value;
    const auto& th = n.thresholds;
    if (!(x > th.front())) return GatherPose(s, n.children.front(), t, weight, sum);
    if (x >= th.back()) return GatherPose(s, n.children.back(), t, weight, sum);
    std::size_t i = 0;
    while (x >= th[i + 1]) ++i;
    const float f = (x - th[i]) / (th[i + 1] - th[i]);
    // The two shares add up to the weight passed in: 0.5 with f at 0.25 splits into 0.375 and
    // 0.125. A share of 0 is skipped to save the descent.
    if (f < 1) GatherPose(s, n.children[i], t, weight * (1 - f), sum);
    if (f > 0) GatherPose(s, n.children[i + 1], t, weight * f, sum);
    return;
  }
  for (const BoneTrack& track : n.bones) {
    Quat q = SampleKeys(track.keys, t, s.loop, &BoneKey::rotation, [](Quat a, Quat b, float f) { return Slerp(a, b, f); });
    if (q.w < 0) q = -q;  // one hemisphere, so that weighted sums do not cancel
    const auto b = static_cast<std::size_t>(track.bone);
    sum.turn[b] += q * weight;
    // The weight is summed per bone, so WritePose can tell how much of the blend keyed that bone
    // at all.
    sum.weight[b] += weight;
  }
  if (!n.hipsHeight.empty()) {
    sum.hips += weight * SampleKeys(n.hipsHeight, t, s.loop, &HeightKey::height,
                                    [](float a, float b, float f) { return LerpUnclamped(a, b, f); });
    sum.hipsWeight += weight;
  }
}

void Animator::GatherSlot(int li, const StateSlot& slot, float weight, PoseSum& sum) const {
  if (!(weight > 0)) return;
  const AnimatorState& s = controller_->layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(slot.state)];
  // A state without motion adds nothing; the weight it leaves missing is later filled with the
  // rest pose.
  if (s.motion.empty()) return;
  double t = slot.time;
  // A loop keeps just its fraction, while a finished clip is held at its last pose.
  t = s.loop ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
  GatherPose(s, 0, static_cast<float>(t), weight, sum);
}

void Animator::WritePose() {
  if (!controller_->HasPose()) return;
  const auto& posed = controller_->posedBones;
  for (int li = 0; li < LayerCount(); ++li) {
    const LayerRun& L = layers_[static_cast<std::size_t>(li)];
    if (li > 0 && !(L.weight > 0)) continue;
    // The base layer builds the result itself; each higher layer is summed in a second buffer and
    // then laid over it.
    PoseSum& sum = li == 0 ? pose_ : layerPose_;
    sum.Clear();
    // Worked out after StepLayer, so a fade that began in this frame starts at 0 and shows just
    // the old state.
    const float w = L.next.state < 0 ? 0.0f : L.duration > 0 ? Clamp01(L.elapsed / L.duration) : 1.0f;
    GatherSlot(li, L.current, 1 - w, sum);
    if (L.next.state >= 0) GatherSlot(li, L.next, w, sum);
    for (std::size_t b = 0; b < posed.size(); ++b) {
      if (!posed[b]) continue;
      // Halfway through a fade to a state that does not key this bone, its weight is 0.5 and the
      // other half is filled with the identity, which is the rest pose.
      if (li == 0) {
        // What the base layer's states leave unkeyed rests.
        pose_.turn[b] = Normalized(pose_.turn[b] + Identity() * std::max(0.0f, 1 - pose_.weight[b]));
      } else if (sum.weight[b] > 0) {
        // A higher layer covers only the bones its states key.
        pose_.turn[b] = Slerp(pose_.turn[b], Normalized(sum.turn[b]), L.weight * std::min(1.0f, sum.weight[b]));
      }
    }
    // A higher layer's height is divided by its own weight before blending. The base layer's sum
    // is used undivided, so its unkeyed share counts as height 0, the rest height.
    if (li > 0 && sum.hipsWeight > 0)
      pose_.hips = LerpUnclamped(pose_.hips, sum.hips / sum.hipsWeight, L.weight * std::min(1.0f, sum.hipsWeight));
  }
  for (std::size_t b = 0; b < posed.size(); ++b) {
    if (!posed[b]) continue;
    // Poses are turns relative to the rest rotation. The bone is looked up first, as that lookup
    // may be what records its rest.
    if (Transform* t = GetBoneTransform(static_cast<HumanBone>(b))) t->SetLocalRotation(restRotation_[b] * pose_.turn[b]);
  }
  // Only the height comes from the clips; the other two coordinates are put back to their rest
  // values.
  if (controller_->posesHips)
    if (Transform* hips = GetBoneTransform(HumanBone::Hips)) hips->SetLocalPosition(hipsRest_ + Vec3(0, pose_.hips, 0));
}

// ---- Events and state behaviours ------------------------------------------------------------

bool Animator::FireEvents(int li, const StateSlot& slot, const Guard& g) {
  const AnimatorState& s = controller_->layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(slot.state)];
  if (s.events.empty()) return true;
  const double a = slot.prevTime;
  const double b = slot.time;
  // A state that did not advance passes no event, so a speed of 0 cannot fire the same one
  // repeatedly.
  if (!(b > a) || !std::isfinite(b)) return true;
  // Each event fires when playback passes its time: [a, b) so a state that
  // starts at 0 fires its 0 events in its first frame, and once per loop.
  double last = 0;
  int loops = 0;
  if (s.loop) {
    // A step from 0.8 to 2.3 gives last 2 and loops 2, so loops 0, 1 and 2 are checked. An event
    // at 0.5 fires once, at 1.5; one at 0.1 fires twice, at 1.1 and 2.1.
    last = std::floor(b);
    loops = static_cast<int>(std::min(last - std::floor(a), kMaxLoopsPerFrame));
  }
  for (int i = 0; i <= loops; ++i) {
    // Counts from the oldest loop to the newest so that events arrive in playing order from loop
    // to loop; a clip that does not loop has the single pass 0.
    const double k = last - loops + i;
    for (const AnimationEvent& e : s.events) {
      const double t = k + e.normalizedTime;
      if (t < a || t >= b) continue;
      if (!Deliver(e, g)) return false;
    }
  }
  return true;
}

bool Animator::Deliver(const AnimationEvent& e, const Guard& g) {
  // The event goes to every component whose registered type has an operation of that name taking
  // text or nothing, so several may answer. If none does, it passes silently.
  for (std::size_t i = 0; i < Owner().Components().size(); ++i) {
    Component* c = Owner().Components()[i].get();
    const TypeInfo* type = c->Type();
    if (!type) continue;
    const OperationInfo* op = type->FindOperation(e.call);
    if (!op || (op->arg != ArgKind::String && op->arg != ArgKind::None)) continue;
    // An argument that is not text is replaced by the empty text for an operation that expects
    // text.
    const EventArg& arg =
        op->arg == ArgKind::None ? kNoArg : (std::holds_alternative<std::string>(e.arg) ? e.arg : kEmptyText);
    Guarded("Animation event", g, [c, op, &arg] { op->invoke(*c, arg, op->fn.get()); });
    if (!Intact(g)) return false;
  }
  return true;
}

bool Animator::RunBehaviours(int li, const StateSlot& slot, Moment moment, const Guard& g) {
  const LayerRun& L = layers_[static_cast<std::size_t>(li)];
  // Bind laid these ranges out; equal ends mean the state has no behaviours.
  const std::uint32_t begin = L.firstBehaviour[static_cast<std::size_t>(slot.state)];
  const std::uint32_t end = L.firstBehaviour[static_cast<std::size_t>(slot.state) + 1];
  if (begin == end) return true;
  // Taken once before the calls, so all behaviours of the state get the same info even if one of
  // them changes a parameter that affects speed.
  const AnimatorStateInfo info = Info(li, slot);
  for (std::uint32_t i = begin; i < end; ++i) {
    // The pointer outlives its own call even if that call binds another controller, because Bind
    // parks the old behaviours. The check after each call then ends the loop before the list is
    // read again.
    AnimatorStateBehaviour* b = behaviours_[i].get();
    switch (moment) {
      case Moment::Enter: Guarded("State entered", g, [&] { b->OnStateEnter(*this, info, li); }); break;
      case Moment::Update: Guarded("State updated", g, [&] { b->OnStateUpdate(*this, info, li); }); break;
      case Moment::Exit: Guarded("State exited", g, [&] { b->OnStateExit(*this, info, li); }); break;
    }
    if (!Intact(g)) return false;
  }
  return true;
}

}  // namespace platform
