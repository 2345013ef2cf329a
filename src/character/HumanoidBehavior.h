// A humanoid that plays actions: its animator, the name the dialogue box
// shows, the action it returns to by default and the one it is performing.
// Actions are named animator states entered with the bool "Action" raised.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace triggers {
class AnimationEventTriggers;
}

namespace character {

class ActionTrigger;

class HumanoidBehavior : public platform::Behaviour {
 public:
  std::string CharacterName;
  platform::Ref<ActionTrigger> DefaultAction;
  std::string ActionPerforming;
  platform::Ref<ActionTrigger> CurrentTrigger;
  // The named animation events of the current action.
  platform::Ref<triggers::AnimationEventTriggers> AnimationTriggers;

  // Cross-fades to the state `action` in 0.1 s and raises "Action".
  virtual void SetAction(std::string action, ActionTrigger* trigger);
  void StopAction();
  void SetDefaultState();
  // A named animation event, handed to the current action's event table;
  // nothing before an action has given one.
  void ActionEvents(std::string str);
  // One smoothing step of turning about the vertical toward `t`.
  void LookAt(platform::Transform* t, float timer);

  platform::Animator* GetAnimator() const;

  void OnFirstFrame() override;

 protected:
  platform::Ref<platform::Animator> m_Animator;
};

}  // namespace character
