#include "triggers/LookAtTrigger.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"

namespace triggers {

void LookAtTrigger::LookAt(const platform::Transform* t, platform::Transform& looker) const {
  if (!t) return;
  const platform::Vec3 d = t->Position() - Node().Position();
  const platform::Quat q = platform::LookRotation(d, platform::WorldUp());
  // The yaw part alone, renormalised; a look straight up or down along a half
  // turn has none, and then the volume's own heading stands.
  platform::Quat yaw(q.w, 0, q.y, 0);
  const float length = std::sqrt(yaw.w * yaw.w + yaw.y * yaw.y);
  yaw = length > 1e-6f ? platform::Quat(yaw.w / length, 0, yaw.y / length, 0) : Node().Rotation();
  const float factor = std::min(100.0f * platform::Time::Delta(), 1.0f);
  looker.SetRotation(platform::Slerp(Node().Rotation(), yaw, factor));
}

void LookAtTrigger::OnTriggerEntered(platform::Collider& other) {
  ForEachMatchingTag(*this, TriggerTags, other, [this, &other] {
    if (OnTriggerEnterEvent.Empty()) return;
    for (std::size_t i = 0; i < Looker.size(); ++i)
      if (platform::Transform* looker = Looker[i].Get()) LookAt(&other.Node(), *looker);
    OnTriggerEnterEvent.Invoke();
  });
}

void LookAtTrigger::OnTriggerLeft(platform::Collider& other) {
  ForEachMatchingTag(*this, TriggerTags, other, [this] {
    if (!OnTriggerExitEvent.Empty()) OnTriggerExitEvent.Invoke();
  });
}

}  // namespace triggers
