// One configured action: the animator state a humanoid (or the player) plays,
// the mark it is put on, the IK set switched on for it, and the events fired
// when it starts and stops. The placement runs on the hub's per-frame list
// only while it lasts.
#pragma once

#include <string>

#include "core/UpdateOptimizer.h"
#include "platform/events/EventList.h"
#include "platform/scene/Component.h"

namespace triggers {
class AnimationEventTriggers;
}

namespace character {

class HumanoidBehavior;
class StateIK;

class ActionTrigger : public platform::Behaviour, public core::IUpdateOptimizer {
 public:
  bool IsPlayer = false;
  std::string ActionToPerform = "None";
  platform::Ref<HumanoidBehavior> Behavior;
  platform::Ref<triggers::AnimationEventTriggers> AnimationEvents;
  platform::Ref<platform::Transform> TeleportPosition;
  bool Lerp = false;
  float LerpSpeed = 2;
  platform::Ref<StateIK> Ik;
  platform::EventList OnActionStart;
  platform::EventList OnActionStop;

  void SetAction();
  void StopAction();
  void AddUpdate() override;
  void RemoveUpdate() override;
  void TickUpdate() override;

  bool Placing() const { return registered_; }

 private:
  float PositionSetTimer = 0.5f;
  float PositionLerpTimer = 2;
  bool PositionSet = false;
  float timer = 0;
  // On the hub's list: a second start during a placement restarts it
  // rather than ticking it twice a frame.
  bool registered_ = false;
};

}  // namespace character
