/*
 * Binds names in the content registry to ParticleSystem's public settings and to four of its
 * methods, along with the names of the simulation space values. The strings are separate from the
 * C++ identifiers, so renaming a member does not rename its entry.
 */
#include "platform/particles/ParticlesTypes.h"

#include "platform/content/Registry.h"
#include "platform/particles/ParticleSystem.h"

namespace platform {

void RegisterParticlesTypes(Registry& registry) {
  registry.Enum<SimulationSpace>("SimulationSpace",
                                 {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  // Emit is overloaded, so the cast at the end picks the version that takes only a count; a bare
  // member pointer would be ambiguous. The two ranges reuse the class's own limits, such as 0 to
  // 100000 for maxParticles.
  registry.Component<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startRotation3D", &ParticleSystem::startRotation3D)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("maxParticles", &ParticleSystem::maxParticles, {0, ParticleSystem::kMostParticles})
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("rateOverTime", &ParticleSystem::rateOverTime, {0, ParticleSystem::kMostRate})
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Clear", &ParticleSystem::Clear)
      .Op("Emit", static_cast<void (ParticleSystem::*)(int)>(&ParticleSystem::Emit));
}

}  // namespace platform
