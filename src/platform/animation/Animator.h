// The animator: plays a controller's state machine on one object. Game code
// sets its parameters and cross-fades its states; once a frame, in the
// animation phase, it advances states and transitions, runs the state
// behaviours, delivers animation events and produces the frame's root motion.
//
// Root motion: when a behaviour on the same object takes the root-motion
// moment, it gets OnRootMotion() and reads DeltaPosition()/DeltaRotation()/
// Velocity(); otherwise, with applyRootMotion on, the animator moves the node.
//
// Pose: when the controller's clips key humanoid bones, every evaluation
// writes those bones' local rotations (and the hips' height) from what the
// layers play: a state's blend tree, a cross-fade between two states, and
// each higher layer over the ones below by its weight, for the bones its
// states key. A bone is keyed as a turn from its rest pose, the placement it
// had when the animator was first enabled with it (or first reached it, for
// a bone that appeared later); IK solvers run after this, in the
// late-frame moments, so they pin hands and feet of the pose.
//
// Names are looked up without allocating; StringToHash gives ids for the
// id overloads. Play and cross-fade requests take effect in the next
// animation phase, so the current state reads as before until then.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBones.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class AnimatorSystem;
class Registry;

class Animator final : public Behaviour {
 public:
  Animator();
  ~Animator() override;

  // ---- Controller -------------------------------------------------------------
  // Loads content/animators/NAME.json through the running engine (once per
  // engine); "" plays nothing. A controller that cannot be used is logged
  // and leaves the animator with none.
  void SetController(std::string_view name);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Shared: keep it to put the same controller back later.
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  // The controller's name, or "" when there is none.
  const std::string& ControllerName() const;

  // ---- Parameters ---------------------------------------------------------------
  // An unknown name or a parameter of another type is logged once and ignored.
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  // Moves the parameter towards `value` with a critically damped spring of
  // smoothing time `dampTime`; the spring's velocity is kept per parameter.
  void SetFloat(std::string_view name, float value, float dampTime, float dt);
  void SetFloat(int id, float value, float dampTime, float dt);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  // A trigger stays set until a transition that tests it fires, or until reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // ---- States ---------------------------------------------------------------
  // Cuts to `state` at `normalizedTime`.
  void Play(std::string_view state, int layer, float normalizedTime = 0);
  void Play(std::string_view state) { Play(state, 0, 0); }
  // Blends from what the layer plays to `state` over `seconds`; a request for
  // the state the layer is already blending to is ignored.
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = 0, float fixedTimeOffset = 0);
  // The same with the blend a fraction of the current state's length.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = 0, float normalizedOffset = 0);
  // While a layer blends, the current state is the one it blends from.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
  std::string_view GetCurrentStateName(int layer = 0) const { return GetCurrentStateInfo(layer).name; }
  bool IsInTransition(int layer = 0) const;

  // ---- Layers ---------------------------------------------------------------
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;
  std::string_view GetLayerName(int layer) const;
  // The base layer always weighs 1.
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // ---- Playback and root motion ------------------------------------------------
  float Speed() const { return speed_; }
  // Playback speed of every layer; below 0 plays as 0.
  void SetSpeed(float speed) { speed_ = speed; }
  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }
  // The last animation phase's root displacement: world space, and the turn
  // to apply on the right of the node's rotation.
  Vec3 DeltaPosition() const { return deltaPosition_; }
  Quat DeltaRotation() const { return deltaRotation_; }
  // DeltaPosition over the frame's delta time; zero when that was 0.
  Vec3 Velocity() const { return velocity_; }

  // ---- Humanoid bones ---------------------------------------------------------
  const HumanAvatar& Avatar() const { return avatar_; }
  void SetAvatar(HumanAvatar avatar);
  // The node mapped to a standard bone, or null when unmapped or missing.
  Transform* GetBoneTransform(HumanBone bone) const;
  Transform* GetBoneTransform(std::string_view boneName) const;

  // The base layer's first state, in place of the controller's default (a
  // seated driver, a background figure); "" keeps the default. Applies when
  // the controller is bound next, or at once before the first evaluation.
  void SetStartState(std::string_view state);

  // While held (by a timeline playing states on it), the controller's own
  // transitions do not fire; requests still do. Released, the graph goes on
  // from the state it is in.
  void SetHeldByTimeline(bool held) { heldByTimeline_ = held; }
  bool HeldByTimeline() const { return heldByTimeline_; }

  // One frame of evaluation; the animation phase calls it for every enabled
  // animator. Does nothing without a controller.
  void Evaluate(float dt);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend void RegisterAnimationTypes(Registry& registry);

  struct ParameterSlot {
    float value = 0;
    int intValue = 0;
    bool boolValue = false;
    float dampVelocity = 0;
  };
  struct StateSlot {
    int state = -1;
    // Normalised, loops included; double so that hours of looping keep
    // event times exact to well under a frame.
    double time = 0;
    double prevTime = 0;  // at the start of this frame's advance
    bool fresh = false;  // entered in this animation phase: no update moment yet
  };
  struct Request {
    int state = -1;
    float seconds = 0;  // <= 0: a cut
    float offset = 0;   // normalised
  };
  struct LayerRun {
    StateSlot current;
    StateSlot next;  // state >= 0 while blending
    float elapsed = 0;
    float duration = 0;
    float weight = 1;
    bool started = false;
    Request request;
    std::vector<std::uint32_t> firstBehaviour;  // per state, into behaviours_; one extra at the end
  };
  // Identifies this animator and its binding across outside calls, which may
  // destroy it, disable it or swap its controller.
  struct Guard {
    ObjectId id;
    const Object* self;
    std::uint32_t generation;
  };
  struct Motion {
    Vec3 displacement{0};
    float yaw = 0;
  };

  void Bind(std::shared_ptr<const AnimatorController> controller, std::string name);
  static bool Intact(const Guard& g);

  int Param(std::string_view name, AnimatorParameterType type) const;
  int ParamById(int id, AnimatorParameterType type) const;
  template <class Text>
  void WarnOnce(std::string_view key, Text&& text) const;
  void QueueRequest(std::string_view state, int layer, float seconds, float offset, bool normalizedSeconds);

  bool StepLayer(int layer, float eff, const Guard& g, Motion& motion, bool& hasMotion);
  bool ApplyRequest(int layer, Request r, const Guard& g);
  bool StartTransition(int layer, const AnimatorTransition& t, const Guard& g);
  bool Begin(int layer, int state, float seconds, float offset, const Guard& g);
  int FindTransition(int layer) const;
  static bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, const StateSlot& slot);
  bool Holds(const AnimatorCondition& c) const;
  void Advance(int layer, StateSlot& slot, float eff) const;
  float StateSpeed(const AnimatorState& s) const;
  Motion SlotMotion(int layer, const StateSlot& slot) const;
  RootMotionKey Sample(const AnimatorState& s, int node, float t) const;
  bool FireEvents(int layer, const StateSlot& slot, const Guard& g);
  bool Deliver(const AnimationEvent& e, const Guard& g);
  enum class Moment { Enter, Update, Exit };
  bool RunBehaviours(int layer, const StateSlot& slot, Moment moment, const Guard& g);
  AnimatorStateInfo Info(int layer, const StateSlot& slot) const;
  bool DispatchRootMotion(float dt, const Motion& motion, const Guard& g);

  // Pose accumulation: weighted sums of the bones' turns and of the hips' height.
  struct PoseSum {
    std::array<Quat, kHumanBoneCount> turn;
    std::array<float, kHumanBoneCount> weight;
    float hips = 0;
    float hipsWeight = 0;
    void Clear();
  };
  void GatherPose(const AnimatorState& s, int node, float t, float weight, PoseSum& sum) const;
  void GatherSlot(int layer, const StateSlot& slot, float weight, PoseSum& sum) const;
  void WritePose();
  template <class F>
  void Guarded(const char* moment, const Guard& g, F&& f);

  std::shared_ptr<const AnimatorController> controller_;
  std::string controllerName_;
  std::uint32_t generation_ = 0;
  std::vector<ParameterSlot> params_;
  std::vector<LayerRun> layers_;
  std::vector<std::unique_ptr<AnimatorStateBehaviour>> behaviours_;
  // What a controller swap made from inside a callback replaced, kept until
  // the next evaluation: the caller may be one of the old behaviours.
  std::vector<std::unique_ptr<AnimatorStateBehaviour>> retiredBehaviours_;
  std::shared_ptr<const AnimatorController> retiredController_;
  int callbacks_ = 0;  // outside calls under way
  mutable std::vector<std::string> warned_;

  float speed_ = 1;
  bool heldByTimeline_ = false;
  bool applyRootMotion_ = true;
  Vec3 deltaPosition_{0};
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 velocity_{0};

  HumanAvatar avatar_;
  mutable std::array<Ref<Transform>, kHumanBoneCount> bones_{};
  // Each bone's rest placement, taken the first time a node plays the bone.
  mutable std::array<Quat, kHumanBoneCount> restRotation_{};
  mutable std::array<ObjectId, kHumanBoneCount> restOf_{};
  mutable Vec3 hipsRest_{0};
  PoseSum layerPose_{};
  PoseSum pose_{};
  std::string startState_;

  friend class AnimatorSystem;
  AnimatorSystem* system_ = nullptr;
  std::size_t systemSlot_ = 0;
};

}  // namespace platform
