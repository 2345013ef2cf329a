#include "character/Grounder.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/ASMethods.h"
#include "platform/engine/Clock.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"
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
  // The rays go to the world in one batch: one search finds what lies under the whole probe.
  constexpr std::size_t kBatch = 16;
  std::array<platform::Vec3, kBatch> origins;
  std::array<platform::RaycastHit, kBatch> hits;
  std::array<bool, kBatch> found;
  for (std::size_t first = 0; first < GroundCheckOffset.size(); first += kBatch) {
    const std::size_t n = std::min(kBatch, GroundCheckOffset.size() - first);
    for (std::size_t i = 0; i < n; ++i) origins[i] = top + rotation * GroundCheckOffset[first + i];
    platform::Physics::RaycastMany(std::span(origins.data(), n), down, length, GroundMask, hits, found,
                                   platform::QueryTriggers::Ignore);
    if (platform::DebugDraw::Wants(platform::DebugLayer::Rays))
      for (std::size_t i = 0; i < n; ++i)
        platform::DebugDraw::Line(origins[i], found[i] ? hits[i].point : origins[i] + down * length,
                                  found[i] ? platform::DebugDraw::kGreen : platform::DebugDraw::kYellow,
                                  platform::DebugLayer::Rays);
    for (std::size_t i = 0; i < n; ++i) {
      if (found[i]) {
        heightSum += hits[i].point.y;
        normalSum += hits[i].normal;
        hitAny = true;
      } else {
        heightSum += p.y;
      }
    }
  }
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
