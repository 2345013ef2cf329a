/*
 * Steers the AI follower on the same object by handing it one waypoint at a time from the physics
 * step. Each step of a run looks first for a catch, then at the player's distance behind, and last
 * at the waypoint, so a catch wins when several fall together. Run only sets state; the follower
 * gets its target in the next physics step.
 */
#include "missions/AIRunner.h"

#include <cmath>

#include "character/AIController.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"

namespace missions {

namespace {
float Flat(platform::Vec3 a, platform::Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
}  // namespace

character::AIController* AIRunner::Legs() { return GetComponent<character::AIController>(); }

void AIRunner::OnFirstFrame() {
  if (!Legs()) platform::LogError("AIRunner on " + Owner().Name() + ": no AIController on it to run with");
  if (runOnStart) Run();
}

void AIRunner::Run() {
  if (route.empty()) {
    platform::LogWarning("AIRunner: nowhere to run (the route is empty)", Owner().Name());
    return;
  }
  if (caught_ || escaped_) return;  // a caught runner stays caught, one that got away stays away
  running_ = true;
  // The waypoint is kept, so a halted runner goes on from where it was; only the time behind
  // starts over.
  behindFor_ = 0;
}

void AIRunner::Halt() {
  running_ = false;
  if (character::AIController* legs = Legs()) legs->SetTarget(nullptr);
}

void AIRunner::Escape() {
  // Set before the event fires, so a listener that calls Run is refused.
  escaped_ = true;
  Halt();
  if (!OnEscaped.Empty()) OnEscaped.Invoke();
}

void AIRunner::OnPhysicsStep() {
  character::AIController* legs = Legs();
  if (!legs) return;
  if (!running_) {
    legs->SetTarget(nullptr);
    return;
  }
  const platform::Vec3 at = Node().Position();
  auto hub = core::GameManager::Instance();
  const platform::Animator* player = hub ? hub->Player.Get() : nullptr;
  const bool onFoot = player && player->Owner().ActiveInHierarchy();
  // The 0 for a player not on foot cannot count as a catch, since the test below asks for onFoot
  // too.
  const float gap = onFoot ? Flat(at, player->Node().Position()) : 0;
  if (onFoot && gap < catchDistance) {
    caught_ = true;
    Halt();
    if (!OnCaught.Empty()) OnCaught.Invoke();
    return;
  }
  if (escapeDistance > 0) {
    // A player in a vehicle counts as far behind: the chase is on foot.
    behindFor_ = (!onFoot || gap > escapeDistance) ? behindFor_ + platform::Time::Delta() : 0;
    // The time must be unbroken: with escapeTime 5, a player who closes in after 4.9 s starts the
    // count again from 0.
    if (behindFor_ >= escapeTime) {
      Escape();
      return;
    }
  }
  platform::Transform* target = route[static_cast<std::size_t>(waypoint_)].Get();
  // An empty waypoint reference counts as reached, so the runner passes over it. With three
  // waypoints, index 2 is followed by 0 when looping and by the escape otherwise.
  if (!target || Flat(at, target->Position()) < reachDistance) {
    if (waypoint_ + 1 < static_cast<int>(route.size())) ++waypoint_;
    else if (loop) waypoint_ = 0;
    else {
      Escape();
      return;
    }
    target = route[static_cast<std::size_t>(waypoint_)].Get();
  }
  legs->SetTarget(target);
}

}  // namespace missions
