// Sends camera-shake impulses that every brain's view feels, with the shake
// definition configured on the source; each call sends one.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class ImpulseSource final : public Behaviour {
 public:
  static constexpr float kMostFrequency = 1000;  // noise cycles per second

  float amplitude = 1;
  float frequency = 12;  // at most kMostFrequency
  float duration = 0.5f;
  float attackTime = 0;
  float decayTime = 0.3f;
  float dissipationDistance = 0;
  // The kick of a call that names none: straight down.
  Vec3 defaultVelocity{0, -1, 0};
  // Impulses of one source follow one another in a fixed sequence from this.
  int seed = 0;

  // At this node's world position, with the default velocity.
  void GenerateImpulse();
  // The default velocity scaled by `force`.
  void GenerateImpulseWithForce(float force);
  void GenerateImpulseWithVelocity(Vec3 velocity);
  void GenerateImpulseAt(Vec3 position, Vec3 velocity);

  int ImpulsesSent() const { return sent_; }

 private:
  int sent_ = 0;
};

}  // namespace platform
