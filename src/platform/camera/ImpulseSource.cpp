/*
 * Builds an impulse from the source's settings and hands it to the rig; the other methods only
 * choose position and velocity for GenerateImpulseAt. The event holds copies, so later changes to
 * the source leave it alone.
 */
#include "platform/camera/ImpulseSource.h"

#include "platform/camera/CameraRig.h"
#include "platform/camera/Impulse.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"

namespace platform {

void ImpulseSource::GenerateImpulse() { GenerateImpulseAt(Node().Position(), defaultVelocity); }

void ImpulseSource::GenerateImpulseWithForce(float force) {
  GenerateImpulseAt(Node().Position(), defaultVelocity * force);
}

void ImpulseSource::GenerateImpulseWithVelocity(Vec3 velocity) { GenerateImpulseAt(Node().Position(), velocity); }

void ImpulseSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
  Engine& engine = Engine::Current();
  ImpulseEvent e;
  e.position = position;
  e.velocity = velocity;
  e.amplitude = amplitude;
  e.frequency = frequency;
  e.duration = duration;
  e.attackTime = attackTime;
  e.decayTime = decayTime;
  e.dissipationDistance = dissipationDistance;
  // The running count gives successive impulses from one source different noise.
  e.seed = HashBits(static_cast<std::uint32_t>(seed) * 0x85ebca6bU + static_cast<std::uint32_t>(sent_));
  // Brains sample shake on this same scaled clock.
  e.startTime = engine.GetClock().ScaledTime();
  ++sent_;
  CameraRig::Of(engine).AddImpulse(e);
}

}  // namespace platform
