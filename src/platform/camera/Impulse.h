// One camera-shake impulse in flight: where and which way it kicks, how
// strong and fast it shakes (seeded noise), and the envelope that fades it.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"

namespace platform {

struct ImpulseEvent {
  Vec3 position{0};
  // The kick: its direction is the line the view shakes along, its length
  // scales the shake.
  Vec3 velocity{0, -1, 0};
  float amplitude = 1;
  float frequency = 12;  // noise cycles per second
  float duration = 0.5f;  // whole length, attack and decay included
  float attackTime = 0;
  float decayTime = 0.3f;
  // Listeners this far from `position` feel nothing, closer ones
  // proportionally more; zero reaches every listener in full.
  float dissipationDistance = 0;
  std::uint32_t seed = 0;
  double startTime = 0;  // scaled engine time

  bool Expired(double now) const { return now - startTime >= static_cast<double>(duration); }
  // The shake felt at `listener` at time `now`.
  Vec3 Displacement(Vec3 listener, double now) const;
};

// Rises over `attack`, holds, falls over `decay`, 0 outside [0, duration).
// Attack and decay longer than the duration share it in proportion.
float ImpulseEnvelope(float age, float duration, float attack, float decay);
// Smooth noise in [-1, 1] along x, one random value per whole x.
float ImpulseNoise(std::uint32_t seed, float x);

}  // namespace platform
