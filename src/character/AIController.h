// A non-player humanoid that walks to a target over the navigation mesh: a
// navigation agent on a child node plans and steers, and its steering drives
// the humanoid's own locomotion once per physics step.
#pragma once

#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace platform

namespace character {

class CharacterController;

class AIController : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> target;
  float StoppingDistance = 2;
  bool Debug = false;
  platform::Ref<platform::NavMeshAgent> agent;
  platform::Ref<CharacterController> character;
  platform::Ref<platform::Transform> Player;
  platform::Ref<platform::Animator> m_Animator;

  // None stops the follower where it stands.
  void SetTarget(platform::Transform* newTarget);
  void SetTargetPlayer();
  bool ReachDestination();
  void Movement();

  // The move handed to the character in the last physics step.
  platform::Vec3 LastMove() const { return lastMove_; }

  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  platform::Routine FindPlayer();
  platform::Vec3 Arrival(const platform::NavMeshAgent& a) const;
  void Drive(platform::Vec3 move);
  platform::Vec3 lastMove_{0};
};

}  // namespace character
