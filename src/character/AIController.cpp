#include "character/AIController.h"

#include <cmath>

#include "character/CharacterController.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace character {

namespace {
// Further apart than this, the agent is placed anew instead of dragged along.
constexpr float kWarpDistance = 0.5f;
// A move of this length walks the humanoid (its gaits: walk above 0.1, run above 0.75).
constexpr float kWalkInput = 0.5f;

platform::Transform* PlayerNode() {
  auto hub = core::GameManager::Instance();
  if (!hub) return nullptr;
  platform::Animator* player = hub->Player.Get();
  return player ? &player->Node() : nullptr;
}
}  // namespace

void AIController::OnFirstFrame() {
  agent = Owner().GetComponentInChildren<platform::NavMeshAgent>();
  character = GetComponent<CharacterController>();
  if (platform::NavMeshAgent* a = agent.Get()) {
    a->SetEnabled(true);
    // An agent put on the humanoid's own node stays there rather than parenting the node to itself.
    if (&a->Node() != &Node()) a->Node().SetParent(&Node(), true);
    // The humanoid turns itself through its locomotion; the agent only steers.
    a->updateRotation = false;
    a->updatePosition = true;
  } else {
    platform::LogWarning("AIController needs a NavMeshAgent on a child node", Owner().Name());
  }
  m_Animator = GetComponent<platform::Animator>();
  StartRoutine(FindPlayer());
}

platform::Routine AIController::FindPlayer() {
  // Whatever the scene assigned gives way to the player once a hub with a player exists.
  for (;;) {
    if (platform::Transform* player = PlayerNode()) {
      target = player;
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

void AIController::SetTarget(platform::Transform* newTarget) { target = newTarget; }

void AIController::SetTargetPlayer() {
  // Without a hub or a player there is nobody to follow; the target stays.
  if (platform::Transform* player = PlayerNode()) target = player;
}

void AIController::OnPhysicsStep() {
  platform::NavMeshAgent* a = agent.Get();
  if (!a) return;
  const platform::Vec3 here = Node().Position();
  platform::Transform& agentNode = a->Node();
  if (platform::Distance(here, agentNode.Position()) > kWarpDistance) {
    a->Warp(here);
  } else {
    agentNode.SetPosition(here);
  }
  Movement();
}

void AIController::Movement() {
  platform::NavMeshAgent* a = agent.Get();
  platform::Transform* to = target.Get();
  if (!to || !a) {
    Drive(platform::Vec3(0));
    return;
  }
  a->isStopped = false;
  a->SetDestination(to->Position());
  a->stoppingDistance = StoppingDistance;
  Drive(ReachDestination() ? platform::Vec3(0) : Arrival(*a));
}

platform::Vec3 AIController::Arrival(const platform::NavMeshAgent& a) const {
  // The agent's steering wish as a fraction of its top speed. Not its
  // simulated velocity: the humanoid has gaits of its own and does not ease
  // out of the agent's speed, so the wish drops to zero the moment the agent
  // stops or waits behind another, and the humanoid stands at once instead of
  // running on while the agent brakes. As a fraction, a wish slowed by
  // braking or by a neighbour in the way slows the humanoid to a walk.
  const platform::Vec3 wish = a.DesiredVelocity();
  platform::Vec3 move = a.speed > 0 ? wish / a.speed : wish;
  const CharacterController* c = character.Get();
  if (!c || a.PathPending() || !a.HasPath()) return move;
  // A running humanoid takes about its run damping to come down to a walk:
  // slow to a walk early enough to walk the last of the way and stop on the mark.
  const platform::Rigidbody* body = c->m_Rigidbody.Get();
  const platform::Vec3 v = body ? body->Velocity() : platform::Vec3(0);
  const float speed = std::hypot(v.x, v.z);
  const float gap = a.RemainingDistance() - a.stoppingDistance;
  if (gap < 2 * speed * c->m_RunDampThreshold) move = platform::ClampMagnitude(move, kWalkInput);
  return move;
}

bool AIController::ReachDestination() {
  const platform::NavMeshAgent* a = agent.Get();
  if (!a) return false;
  if (a->PathPending()) return false;
  if (a->RemainingDistance() > a->stoppingDistance) return false;
  if (a->HasPath() && platform::SqrMagnitude(a->Velocity()) != 0.0f) return false;
  return a->PathStatus() == platform::NavPathStatus::Complete;
}

void AIController::Drive(platform::Vec3 move) {
  lastMove_ = move;
  if (CharacterController* c = character.Get()) c->Move(move, false);
}

}  // namespace character
