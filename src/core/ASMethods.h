// Stateless helpers for smoothing values, turning and placing nodes, and
// picking the nearest node. Characters, cameras, cutscenes and missions call
// them by name, so their formulas are fixed here (32-bit float throughout).
#pragma once

#include <limits>
#include <span>
#include <type_traits>

#include "platform/math/Math.h"
#include "platform/scene/Transform.h"

namespace core {

class ASMethods {
 public:
  // Places `target` at the world position and rotation of `AlighTo` in one placement.
  static void Align(platform::Transform& target, const platform::Transform& AlighTo);
  // Frame-rate-independent exponential approach: f = 1 - e^(-speed*dt), clamped to [0, 1].
  static float Damp(float source, float target, float speed, float dt);
  static platform::Vec3 Damp(platform::Vec3 source, platform::Vec3 target, float speed, float dt);
  // Turns `t` about the world vertical only, to face `target`.
  static void LookAt(platform::Vec3 target, platform::Transform& t);
  // The same, eased by 1 - e^(-frameDelta*Smoothness).
  static void LookAt(platform::Vec3 target, platform::Transform& t, float Smoothness);
  // The nearest element (strictly nearer wins, so ties keep the earlier one); null for an empty array.
  static platform::Transform* GetClosestTranfrom(std::span<platform::Transform* const> obj,
                                                 const platform::Transform& from);
  static platform::Transform* GetClosestTranfrom(std::span<platform::Transform* const> obj, platform::Vec3 from);
  // Colliders (or any components): measured from the node each one sits on.
  template <class C>
    requires std::is_base_of_v<platform::Component, C>
  static platform::Transform* GetClosestTranfrom(std::span<C* const> obj, const platform::Transform& from) {
    const platform::Vec3 p = from.Position();
    platform::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (C* c : obj) {
      platform::Transform& node = c->Node();
      const float d = platform::Distance(node.Position(), p);
      if (d < bestDistance) {
        best = &node;
        bestDistance = d;
      }
    }
    return best;
  }
  template <class T>
  static T BoolCondition(bool Condition, T p, T n) {
    return Condition ? p : n;
  }
};

}  // namespace core
