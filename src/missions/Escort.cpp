#include "missions/Escort.h"

#include <cmath>

#include "character/AIController.h"
#include "core/GameManager.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"

namespace missions {

using platform::Vec3;

namespace {
// The body further than this from its agent means the agent could not be put
// where the body is.
constexpr float kOffAgent = 1.0f;
// How far behind the player a recovered follower is placed, and how far from
// there the mesh is looked for.
constexpr float kBehindPlayer = 1.5f;
constexpr float kPlaceReach = 2.0f;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
}  // namespace

void Escort::OnEnabled() {
  behindFor_ = strandedFor_ = 0;
  behind_ = lost_ = false;
}

void Escort::OnFirstFrame() {
  if (!Follower) platform::LogError("Escort on " + Owner().Name() + ": no Follower to watch");
}

bool Escort::PlayerAt(Vec3& at, Vec3& forward) {
  auto hub = core::GameManager::Instance();
  if (!hub) return false;
  platform::Transform* body = nullptr;
  if (platform::GameObject* player = hub->player.Get(); player && player->ActiveInHierarchy()) {
    body = &player->Node();
  } else if (platform::GameObject* cam = hub->CarCam.Get(); cam && cam->ActiveInHierarchy()) {
    // In a vehicle: the one the vehicle camera follows.
    auto* follow = cam->GetComponentInChildren<platform::VehicleCameraController>();
    platform::VehicleController* drives = follow ? follow->Target() : nullptr;
    if (drives && drives->Owner().ActiveInHierarchy()) body = &drives->Node();
  }
  if (!body) return false;
  at = body->Position();
  forward = body->Forward();
  return true;
}

bool Escort::Stranded(const character::AIController& follower, float gap) const {
  const platform::NavMeshAgent* agent = follower.agent.Get();
  if (!agent || !agent->IsOnNavMesh()) return true;
  if (platform::Distance(follower.Node().Position(), agent->NextPosition()) > kOffAgent) return true;
  // Close by, yet on a part of the mesh the player's part does not join (a
  // roof). Further away a path may end short for its length alone: that is
  // the leave-behind rule's business.
  return gap <= LeaveDistance && !agent->PathPending() && follower.target &&
         agent->PathStatus() != platform::NavPathStatus::Complete;
}

bool Escort::PutBeside(character::AIController& follower, Vec3 at, Vec3 forward) {
  Vec3 back(forward.x, 0, forward.z);
  back = platform::SqrMagnitude(back) > 1e-6f ? -glm::normalize(back) : Vec3(0, 0, -1);
  platform::NavMeshHit hit;
  if (!platform::SamplePosition(at + back * kBehindPlayer, kPlaceReach, hit) &&
      !platform::SamplePosition(at, kPlaceReach, hit))
    return false;  // the player is off the mesh too: nowhere to put the follower yet
  platform::Transform& node = follower.Node();
  node.SetPosition(hit.position + Vec3(0, 0.05f, 0));
  if (auto* body = follower.GetComponent<platform::Rigidbody>()) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
  if (platform::NavMeshAgent* agent = follower.agent.Get()) agent->Warp(node.Position());
  return true;
}

void Escort::OnFrame() {
  character::AIController* follower = Follower.Get();
  if (lost_ || !follower || !follower->Owner().ActiveInHierarchy()) return;
  Vec3 at, forward;
  if (!PlayerAt(at, forward)) return;
  const float dt = platform::Time::Delta();
  const float gap = FlatDistance(follower->Node().Position(), at);

  if (Stranded(*follower, gap)) {
    strandedFor_ += dt;
    if (strandedFor_ >= RecoverTime && PutBeside(*follower, at, forward)) {
      strandedFor_ = 0;
      ++recoveries_;
      platform::Log(follower->Owner().Name() + " was off the way and is put back beside the player");
      behindFor_ = 0;
      behind_ = false;
      if (!OnRecovered.Empty()) OnRecovered.Invoke();
    }
    return;
  }
  strandedFor_ = 0;

  if (gap <= LeaveDistance) {
    if (behind_) {
      behind_ = false;
      behindFor_ = 0;
      if (!OnCaughtUp.Empty()) OnCaughtUp.Invoke();
    }
    return;
  }
  if (!behind_) {
    behind_ = true;
    behindFor_ = 0;
    if (!OnFallingBehind.Empty()) OnFallingBehind.Invoke();
    return;
  }
  behindFor_ += dt;
  if (behindFor_ >= LeaveTime) {
    lost_ = true;
    platform::Log(follower->Owner().Name() + " was left behind");
    if (!OnLeftBehind.Empty()) OnLeftBehind.Invoke();
  }
}

}  // namespace missions
