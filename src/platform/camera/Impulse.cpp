/*
 * Works out the shake an impulse gives at a place and time: its velocity scaled by amplitude,
 * envelope, distance and seeded noise. Nothing is kept between calls, so the same event, listener
 * and time give the same shake.
 */
#include "platform/camera/Impulse.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Random.h"

namespace platform {

namespace {
float Lattice(std::uint32_t seed, std::int64_t i) {
  const std::uint32_t h = HashBits(seed ^ HashBits(static_cast<std::uint32_t>(i) * 0x9e3779b9U));
  return static_cast<float>(h) * (2.0f / 4294967296.0f) - 1.0f;
}
float SmoothStep01(float t) { return t * t * (3 - 2 * t); }
}  // namespace

float ImpulseNoise(std::uint32_t seed, float x) {
  // Past 2^62 the lattice index would not fit; a float that large has no fraction to smooth anyway.
  if (!(std::abs(x) < 4.6e18f)) return 0;
  const float fl = std::floor(x);
  const auto i = static_cast<std::int64_t>(fl);
  // Neighbouring cells share a lattice value, so the noise has no jump at whole x.
  return LerpUnclamped(Lattice(seed, i), Lattice(seed, i + 1), SmoothStep01(x - fl));
}

float ImpulseEnvelope(float age, float duration, float attack, float decay) {
  // The negated tests also return 0 for a NaN age or duration.
  if (!(age >= 0) || !(age < duration)) return 0;
  attack = std::max(attack, 0.0f);
  decay = std::max(decay, 0.0f);
  if (attack + decay > duration) {
    // With duration 0.5 and attack and decay both 0.5, scale is 0.5 and each gets 0.25.
    const float scale = duration / (attack + decay);
    attack *= scale;
    decay *= scale;
  }
  if (attack > 0 && age < attack) return SmoothStep01(age / attack);
  const float left = duration - age;
  if (decay > 0 && left < decay) return SmoothStep01(left / decay);
  return 1;
}

Vec3 ImpulseEvent::Displacement(Vec3 listener, double now) const {
  const float age = static_cast<float>(now - startTime);
  const float envelope = ImpulseEnvelope(age, duration, attackTime, decayTime);
  if (envelope == 0) return Vec3(0);
  float reach = 1;
  // At distance 4 with dissipationDistance 10, reach is 0.6.
  if (dissipationDistance > 0) reach = Clamp01(1 - Distance(listener, position) / dissipationDistance);
  if (reach == 0) return Vec3(0);
  return velocity * (amplitude * envelope * reach * ImpulseNoise(seed, age * frequency));
}

}  // namespace platform
