// On the player: fades the look-at solver in while the camera lies outside
// the character's view cone (behind it, say) and the character stands or
// walks slowly, so the head turns toward the camera; out again otherwise.
#pragma once

#include "core/UpdateOptimizer.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class LookAtIK;
class Rigidbody;
}  // namespace platform

namespace character {

class LookAtIKHandler : public core::TickedByHub<platform::Behaviour> {
 public:
  platform::Ref<platform::Camera> camera;
  float viewAngle = 150;  // full cone, 150 to 360 degrees

  void TickUpdate() override { Handler(); }
  void Handler();
  float BoolToFloat(bool value, float p, float n) const { return value ? p : n; }

  void OnFirstFrame() override;

  float Weight() const { return w; }
  bool Looking() const { return look; }

 private:
  platform::Ref<platform::LookAtIK> LIK;
  platform::Ref<platform::Rigidbody> m_RigidBody;
  bool look = false;
  float w = 0;
};

}  // namespace character
