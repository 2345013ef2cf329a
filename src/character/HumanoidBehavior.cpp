/*
 * Starts and stops named animator states for a humanoid and turns it toward a target. Whoever
 * starts an action passes its trigger along, and both are stored before the fade begins. The first
 * frame takes the animator and then starts the default action; start and stop calls that come
 * earlier take the animator themselves.
 */
#include "character/HumanoidBehavior.h"

#include "character/ActionTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "platform/scene/GameObject.h"
#include "triggers/AnimationEventTriggers.h"

namespace character {

namespace {
constexpr float kCrossFade = 0.1f;
}

platform::Animator* HumanoidBehavior::GetAnimator() const { return m_Animator.Get(); }

void HumanoidBehavior::OnFirstFrame() {
  m_Animator = GetComponent<platform::Animator>();
  SetDefaultState();
}

void HumanoidBehavior::SetAction(std::string action, ActionTrigger* trigger) {
  ActionPerforming = std::move(action);
  CurrentTrigger = trigger;
  // Before its first frame the animator is not taken yet; an action started
  // that early (a conversation opened by a start-up event) still plays.
  if (!m_Animator) m_Animator = GetComponent<platform::Animator>();
  platform::Animator& animator = *m_Animator;
  animator.CrossFadeInFixedTime(ActionPerforming, kCrossFade);
  animator.SetBool("Action", true);
}

void HumanoidBehavior::StopAction() {
  if (!m_Animator) m_Animator = GetComponent<platform::Animator>();
  platform::Animator& animator = *m_Animator;
  animator.SetBool("Action", false);
  animator.CrossFadeInFixedTime("None", kCrossFade);
}

void HumanoidBehavior::SetDefaultState() {
  if (ActionTrigger* action = DefaultAction.Get()) action->SetAction();
}

void HumanoidBehavior::ActionEvents(std::string str) {
  if (triggers::AnimationEventTriggers* table = AnimationTriggers.Get()) table->EventTrigger(str);
}

// Keeps only w and y of the look rotation, which leaves the turn about the vertical, so a target
// above or below does not tilt the body. timer is a rate, not a duration: at 5 with a 0.02 s
// frame, one call covers a tenth of the remaining turn.
void HumanoidBehavior::LookAt(platform::Transform* t, float timer) {
  if (!t) return;
  platform::Transform& self = Node();
  const platform::Quat look = platform::LookRotation(t->Position() - self.Position());
  const platform::Quat heading = platform::Normalized(platform::Quat(look.w, 0, look.y, 0));
  self.SetRotation(platform::Slerp(self.Rotation(), heading, platform::Time::Delta() * timer));
}

}  // namespace character
