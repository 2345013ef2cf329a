// What a collision moment tells a behaviour: the other collider and body, the
// touching points, and how fast the two met. Seen from the receiving side.
#pragma once

#include <array>
#include <span>

#include "platform/math/Math.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0};      // on the other collider's surface
  Vec3 normal{0};     // from the other collider towards this one
  float separation = 0;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null
  GameObject* gameObject = nullptr;  // the other collider's object
  // The other side's velocity minus this side's, as they were before the step.
  Vec3 relativeVelocity{0};
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;  // none for a left moment

  std::span<const ContactPoint> Contacts() const {
    return {contacts.data(), static_cast<std::size_t>(contactCount)};
  }
};

}  // namespace platform
