/*
 * Plays the catch that ends a chase. Player_Catcher starts two routines side by side and sets
 * Dash, which makes the physics step draw the player to the runner until the second routine clears
 * it. The first frame must have come before, as it fetches the animator that both the pose and the
 * pull use.
 */
#include "missions/Dolly_TrackHandler.h"

#include "core/ASMethods.h"
#include "core/GameManager.h"
#include "missions/ActivityManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "ui/UIManager.h"

namespace missions {

namespace {
// The runner's own animator: on its object or below it.
platform::Animator& RunnerAnimator(platform::GameObject& runner) {
  auto* anim = runner.GetComponentInChildren<platform::Animator>(true);
  if (!anim) throw platform::MissingReference("the runner " + runner.Name() + " has no Animator");
  return *anim;
}
}  // namespace

void Dolly_TrackHandler::OnFirstFrame() { Anim = core::GameManager::Instance()->Player; }

void Dolly_TrackHandler::Player_Catcher() {
  Anim->SetLayerWeight(2, 1);
  Anim->SetBool("Catch", true);
  // Both waits count from this call, so the fall at 0.5 s comes 1.5 s before the completion.
  StartRoutine(FallAfter());
  StartRoutine(CompleteAfter());
  Dash = true;
}

platform::Routine Dolly_TrackHandler::FallAfter() {
  co_await platform::Seconds{0.5f};
  RunnerAnimator(*Theif).SetTrigger("Fall");
}

platform::Routine Dolly_TrackHandler::CompleteAfter() {
  co_await platform::Seconds{2};
  Dash = false;
  ui::UIManager::Instance()->MissionCompletePanel->SetActive(true);
  ActivityManager::Instance()->CurrentActivityComplete();
}

void Dolly_TrackHandler::OnPhysicsStep() {
  if (!Dash) return;
  platform::Transform& player = Anim->Node();
  const platform::Transform& runner = Theif->Node();
  // Moves a share of the remaining gap, so the pull slows as it closes: with a step of 0.02 s the
  // share is a tenth, and 2 m shrinks to 1.8 m, then 1.62 m.
  player.SetPosition(platform::Lerp(player.Position(), runner.Position(), 5 * platform::Time::Delta()));
  // The point lies ahead of the runner, not on it, so it stays apart from the player as the two
  // positions meet.
  core::ASMethods::LookAt(runner.Position() + runner.Forward(), player);
}

}  // namespace missions
