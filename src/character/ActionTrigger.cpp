/*
 * Starting an action hands its name and this trigger to the humanoid, switches on the IK set and,
 * if there is a mark, joins the per-frame list. Each tick then brings the humanoid's node to the
 * mark until a timer runs out and the trigger takes itself off the list. Without a humanoid, start
 * and stop log an error and fire no events.
 */
#include "character/ActionTrigger.h"

#include "character/HumanoidBehavior.h"
#include "character/StateIK.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "triggers/AnimationEventTriggers.h"

namespace character {

void ActionTrigger::SetAction() {
  PositionSet = false;
  timer = 0;
  // The player is looked up only while Behavior is empty; once found, it is kept for later starts.
  if (IsPlayer && !Behavior) {
    if (auto hub = core::GameManager::Instance())
      if (platform::Animator* player = hub->Player.Get()) Behavior = player->GetComponent<HumanoidBehavior>();
  }
  HumanoidBehavior* behavior = Behavior.Get();
  if (!behavior) {
    platform::LogError("ActionTrigger on " + Owner().Name() + " has no humanoid to act on");
    return;
  }
  behavior->SetAction(ActionToPerform, this);
  if (AnimationEvents) behavior->AnimationTriggers = AnimationEvents;
  if (StateIK* ik = Ik.Get()) ik->SetIk(true);
  if (TeleportPosition) AddUpdate();
  OnActionStart.Invoke();
}

void ActionTrigger::StopAction() {
  HumanoidBehavior* behavior = Behavior.Get();
  if (!behavior) {
    platform::LogError("ActionTrigger on " + Owner().Name() + " has no humanoid to stop");
    return;
  }
  behavior->StopAction();
  if (StateIK* ik = Ik.Get()) ik->SetIk(false);
  OnActionStop.Invoke();
}

void ActionTrigger::AddUpdate() {
  if (registered_) return;
  IUpdateOptimizer::AddUpdate();
  // Stays false without a hub, so a later start tries to register again.
  registered_ = core::GameManager::_Instance.Get() != nullptr;
}

void ActionTrigger::RemoveUpdate() {
  if (!registered_) return;
  IUpdateOptimizer::RemoveUpdate();
  registered_ = false;
}

void ActionTrigger::TickUpdate() {
  if (PositionSet) return;
  HumanoidBehavior* behavior = Behavior.Get();
  platform::Transform* mark = TeleportPosition.Get();
  if (!behavior || !mark) {
    // The humanoid or its mark is gone: the placement has nothing left to do.
    PositionSet = true;
    RemoveUpdate();
    return;
  }
  platform::Transform& node = behavior->Node();
  const float dt = platform::Time::Delta();
  if (!Lerp) {
    // Written again on each tick until PositionSetTimer runs out, overriding movement made in
    // between.
    node.SetPositionAndRotation(mark->Position(), mark->Rotation());
    timer += dt;
    if (timer >= PositionSetTimer) {
      PositionSet = true;
      RemoveUpdate();
    }
    return;
  }
  // A share of the remaining gap, so the approach slows near the mark: at 60 frames a second and
  // speed 2, a tick closes 1/30 of it.
  const float t = dt * LerpSpeed;
  node.SetPositionAndRotation(platform::Lerp(node.Position(), mark->Position(), t),
                              platform::Slerp(node.Rotation(), mark->Rotation(), t));
  timer += dt;
  if (timer >= PositionLerpTimer) {
    PositionSet = true;
    RemoveUpdate();
  }
}

}  // namespace character
