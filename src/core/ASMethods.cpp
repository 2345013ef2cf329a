/*
 * Implements the smoothing, turning, placing and nearest-node helpers, which keep no state of
 * their own. Both Damp overloads and the eased LookAt take their blend fraction from Factor, and
 * both LookAt overloads take their goal from YawOnly. Only the eased LookAt reads the frame clock;
 * Damp gets its time step from the caller.
 */
#include "core/ASMethods.h"

#include <cmath>
#include <limits>

#include "platform/engine/Clock.h"
#include "platform/scene/GameObject.h"

namespace core {
using platform::Quat;
using platform::Transform;
using platform::Vec3;

namespace {
// Exponents add, so two steps of dt leave the same remainder as one of 2*dt. With speed 10 and dt
// 0.1, f is about 0.63.
float Factor(float speed, float dt) {
  const float f = 1.0f - std::exp(-speed * dt);  // single-precision exponential
  // A negative speed or dt makes f negative; the clamp turns that into no movement.
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

Quat YawOnly(Vec3 target, const Transform& t) {
  const Quat q = platform::LookRotation(target - t.Position(), platform::WorldUp());
  // Dropping x and z removes the tilt but can leave the length below one, hence SlerpLoose.
  return Quat(q.w, 0.0f, q.y, 0.0f);
}

// Spherical interpolation that tolerates a rotation that is not of unit length.
Quat SlerpLoose(Quat a, Quat b, float f) {
  float cosTheta = glm::dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (cosTheta < 0) {
    b = -b;
    cosTheta = -cosTheta;
  }
  // Near-equal rotations bring sin(theta) close to zero, so a linear blend replaces the division.
  if (cosTheta > 0.9995f) return platform::Normalized(a + (b - a) * f);
  const float theta = std::acos(cosTheta > 1.0f ? 1.0f : cosTheta);
  const float s = std::sin(theta);
  return platform::Normalized(a * (std::sin((1 - f) * theta) / s) + b * (std::sin(f * theta) / s));
}
}  // namespace

void ASMethods::Align(Transform& target, const Transform& AlighTo) {
  target.SetPositionAndRotation(AlighTo.Position(), AlighTo.Rotation());
}

float ASMethods::Damp(float source, float target, float speed, float dt) {
  return source + (target - source) * Factor(speed, dt);
}

Vec3 ASMethods::Damp(Vec3 source, Vec3 target, float speed, float dt) {
  const float f = Factor(speed, dt);
  return source + (target - source) * f;
}

void ASMethods::LookAt(Vec3 target, Transform& t) { t.SetRotation(YawOnly(target, t)); }

void ASMethods::LookAt(Vec3 target, Transform& t, float Smoothness) {
  const Quat r = YawOnly(target, t);
  const float f = Factor(Smoothness, platform::Time::Delta());
  t.SetRotation(SlerpLoose(t.Rotation(), r, f));
}

Transform* ASMethods::GetClosestTranfrom(std::span<Transform* const> obj, const Transform& from) {
  return GetClosestTranfrom(obj, from.Position());
}

Transform* ASMethods::GetClosestTranfrom(std::span<Transform* const> obj, Vec3 from) {
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  // Elements must not be null: each is dereferenced.
  for (Transform* t : obj) {
    const float d = platform::Distance(t->Position(), from);
    if (d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace core
