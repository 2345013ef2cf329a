#include "character/LookAtIKHandler.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/ik/LookAtIK.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace character {

namespace {
constexpr float kStillSpeed = 1;   // units per second
constexpr float kFadeRate = 2;     // weight per second
}  // namespace

void LookAtIKHandler::OnFirstFrame() {
  LIK = GetComponent<platform::LookAtIK>();
  if (auto hub = core::GameManager::_Instance.Get())
    if (platform::Animator* player = hub->Player.Get()) m_RigidBody = player->GetComponent<platform::Rigidbody>();
}

void LookAtIKHandler::Handler() {
  // Ticks can come before this component's first frame (the hub's list runs
  // for every enabled handler); the camera is then tested all the same.
  platform::Transform& self = Node();
  float target = 0;
  look = false;
  if (const platform::Camera* cam = camera.Get()) {
    const platform::Vec3 dir = platform::SafeNormalize(cam->Node().Position() - self.Position());
    const float angle = platform::AngleBetween(self.Forward(), dir);
    look = angle >= viewAngle * 0.5f;
  }
  const platform::Rigidbody* body = m_RigidBody.Get();
  if (body && platform::Magnitude(body->Velocity()) > kStillSpeed) {
    target = 0;
    look = false;
  } else {
    target = BoolToFloat(look, 1, 0);
  }
  w = platform::MoveTowards(w, target, kFadeRate * platform::Time::Delta());
  if (platform::LookAtIK* solver = LIK.Get()) solver->SetLookAtWeight(w);
}

}  // namespace character
