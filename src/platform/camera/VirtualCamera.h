// A virtual camera: one candidate view for the brain, placed at an offset
// from a follow target and aimed at a look-at target, each with damping.
#pragma once

#include <cstdint>

#include "platform/camera/CameraPose.h"
#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

// The space the follow offset is measured in.
enum class FollowSpace : int {
  Target = 0,         // the follow target's full rotation
  TargetHeading = 1,  // the target's heading only, world up (a chase camera that ignores roll and pitch)
  World = 2,
};

// The share of the way to a goal covered in `dt` when `damping` seconds
// cover 99% of it; 1 (rigid) for no damping. Independent of frame rate.
float DampFactor(float damping, float dt);

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  float fieldOfView = 60;  // vertical, degrees
  Vec3 followOffset{0, 2, -6};
  FollowSpace followSpace = FollowSpace::Target;
  float followDamping = 0;
  // Aim point relative to the look-at target, in the target's space.
  Vec3 lookAtOffset{0};
  float aimDamping = 0;

  void SetPriority(int value) { priority = value; }
  void SetFollow(Transform* target) { follow = target; }
  void SetLookAt(Transform* target) { lookAt = target; }
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }

  // The pose of the last update (also written to this camera's node).
  const CameraPose& State() const { return state_; }
  // The next update goes straight to its goals, without damping; a camera
  // does this by itself the first time it updates after being enabled.
  void Snap() { snap_ = true; }
  // Computes the pose for a step of `dt` seconds. The brain's rig calls this;
  // call it directly only for a camera that no brain sees.
  void UpdateState(float dt);
  // Grows with every enable; the brain breaks priority ties with it.
  std::uint64_t ActivationOrder() const { return activation_; }

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  // Where the camera stands after this step, from where it stands now.
  virtual Vec3 ComputePosition(Vec3 current, float dt, bool snap);
  // The node aimed at, if any.
  virtual Transform* AimTarget() const;

 private:
  friend class CameraRig;
  CameraPose state_;
  bool snap_ = true;
  std::uint64_t activation_ = 0;
  // Rig bookkeeping: the last update pass, and the watch on the target that
  // tells a target moved by physics steps from one moved by frame updates.
  std::uint64_t lastPass_ = 0;
  Vec3 lastTracked_{0};
  bool hasTracked_ = false;
  bool physicsDriven_ = false;
};

}  // namespace platform
