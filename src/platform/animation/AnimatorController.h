// An animator controller as read from content/animators/NAME.json: its
// parameters, layers, states, transitions and state behaviours. Read once,
// never changed, shared by every animator that plays it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/HumanBones.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/events/EventList.h"
#include "platform/math/Math.h"

namespace platform {

// The hash animators use for parameter and state names (32-bit FNV-1a).
int AnimatorHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::string_view ParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // bools and triggers
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;  // float parameters
  int intThreshold = 0; // int parameters
};

// Root-motion velocity at one point of a clip; between keys it is interpolated linearly.
struct RootMotionKey {
  float normalizedTime = 0;
  Vec3 velocity{0};     // local space, units per second of clip time
  float angularSpeed = 0;  // degrees per second about the local up axis
};

// One key of a humanoid bone's local rotation, as a turn from the bone's rest
// rotation (rest * rotation); between keys the turn is interpolated spherically.
struct BoneKey {
  float normalizedTime = 0;
  Quat rotation = Identity();
};
struct BoneTrack {
  HumanBone bone = HumanBone::Hips;
  std::vector<BoneKey> keys;  // increasing time
};
// One key of the hips' height above their rest height.
struct HeightKey {
  float normalizedTime = 0;
  float height = 0;
};

// A node of a state's motion: a leaf with a constant (or keyed) root-motion
// velocity and a pose, or a one-dimensional blend of child nodes by a float
// parameter. Blends nest, so a grid of two parameters is a blend of blends.
struct MotionNode {
  Vec3 velocity{0};
  float angularSpeed = 0;
  std::vector<RootMotionKey> keys;  // when present, used instead of velocity and angularSpeed
  std::vector<BoneTrack> bones;     // the leaf's pose; a bone it leaves out rests
  std::vector<HeightKey> hipsHeight;
  int blendParameter = -1;          // >= 0: a blend node
  std::vector<float> thresholds;    // increasing, one per child
  std::vector<int> children;        // indices into AnimatorState::motion
};

// A call delivered to the operations of the animator's object when the
// state's playback passes its time.
struct AnimationEvent {
  std::string call;
  EventArg arg;  // a string, or monostate when the event carries none
  float normalizedTime = 0;
};

struct StateBehaviourDef {
  const StateBehaviourType* type = nullptr;
  Json fields;          // applied to each animator's own instance
  std::string pointer;  // where the entry stands in the file, for messages
};

struct AnimatorState {
  std::string name;
  int hash = 0;
  float duration = 1;  // seconds of one loop at speed 1
  bool loop = false;
  float speed = 1;
  int speedParameter = -1;  // a float parameter multiplying `speed`
  std::vector<MotionNode> motion;  // empty: neither root motion nor a pose; else node 0 is the root
  bool rootMotion = false;         // the motion moves the root (else it only poses)
  std::vector<AnimationEvent> events;  // by increasing time
  std::vector<StateBehaviourDef> behaviours;
  std::vector<int> transitions;  // indices into the layer's transitions, in file order
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised; below 1 on a looping state it applies to every loop
  float duration = 0.25f;
  bool fixedDuration = true;  // seconds, else a fraction of the source state's length
  float offset = 0;           // normalised start time of the destination
  bool canTransitionToSelf = false;  // transitions from Any only
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyTransitions;  // transitions from Any, in file order; they are tried first

  int FindState(std::string_view stateName) const;
  std::vector<std::string> StateNames() const;
};

struct AnimatorController {
  std::string name;  // the file's stem
  std::string file;  // as named in messages
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  // The bones any clip keys: the animator writes these every frame.
  std::array<bool, kHumanBoneCount> posedBones{};
  bool posesHips = false;
  bool HasPose() const { return posesHips || std::find(posedBones.begin(), posedBones.end(), true) != posedBones.end(); }

  int FindParameter(std::string_view parameterName) const;
  int FindLayer(std::string_view layerName) const;
  std::vector<std::string> ParameterNames() const;
};

}  // namespace platform
