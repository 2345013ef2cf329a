#include "character/Grounder.h"

#include "core/ASMethods.h"
#include "platform/engine/Clock.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Transform.h"

namespace character {

bool Grounder::Grounded(platform::Transform& m_Transform, float m_GroundCheckDistance,
                        float m_GroundCheckDistanceOffset, platform::LayerMask GroundMask,
                        const CharacterController* /*m_CharacterController*/) const {
  if (GroundCheckOffset.empty()) return false;

  const platform::Vec3 p = m_Transform.Position();
  const platform::Quat rotation = m_Transform.Rotation();
  const platform::Vec3 top(p.x, p.y + m_GroundCheckDistance, p.z);
  const platform::Vec3 down(0, -1, 0);
  const float length = m_GroundCheckDistance + m_GroundCheckDistanceOffset;

  // The node's own height is the first sample, and every miss adds it again,
  // so rays that find nothing hold the target back towards where the node is.
  float heightSum = p.y;
  platform::Vec3 normalSum(0);
  bool hitAny = false;
  platform::RaycastHit hit;
  for (const platform::Vec3& offset : GroundCheckOffset) {
    const platform::Vec3 origin = top + rotation * offset;
    if (platform::Physics::Raycast(origin, down, length, GroundMask, hit, platform::QueryTriggers::Ignore)) {
      heightSum += hit.point.y;
      normalSum += hit.normal;
      hitAny = true;
    } else {
      heightSum += p.y;
    }
  }
  // Diagnostic lines (Debuging) need a debug-draw facility, which the engine lacks so far.
  if (!hitAny) return false;

  const float count = static_cast<float>(GroundCheckOffset.size());
  const float dt = platform::Time::Delta();
  const float targetY = heightSum / (count + 1);
  const platform::Vec3 now = m_Transform.Position();
  m_Transform.SetPosition(platform::Vec3(now.x, core::ASMethods::Damp(now.y, targetY, PositionSpeed, dt), now.z));

  // Misses count as zero normals, so a half-covered probe gives a shorter mean;
  // only its direction matters to the turn.
  const platform::Vec3 n = normalSum / count;
  if (HandleRotation && platform::SqrMagnitude(n) > 0) {
    const platform::Quat current = m_Transform.Rotation();
    const platform::Quat target = platform::FromToRotation(m_Transform.Up(), n) * current;
    m_Transform.SetRotation(platform::Slerp(current, target, dt * RotationSpeed));
  }
  return true;
}

}  // namespace character
