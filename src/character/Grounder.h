// The ground probe of the humanoids: a few downward rays that decide whether a
// character stands on ground and, when it does, ease its root to the ground's
// height (and, if asked, tilt it to the slope). One probe object is shared by
// every character that names it, so it keeps no per-character state.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

namespace character {

class CharacterController;

class Grounder final : public platform::Component {
 public:
  bool HandleRotation = false;
  float PositionSpeed = 15;
  float RotationSpeed = 3;
  // Ray starts in the node's frame, around the point straight above its origin.
  // Content that leaves the list out gets an empty one: the character is then never grounded.
  std::vector<platform::Vec3> GroundCheckOffset;
  bool Debuging = false;

  // True when at least one ray found ground; only then is the node placed.
  // The caller is passed for reference and not used.
  bool Grounded(platform::Transform& m_Transform, float m_GroundCheckDistance, float m_GroundCheckDistanceOffset,
                platform::LayerMask GroundMask, const CharacterController* m_CharacterController) const;
};

}  // namespace character
