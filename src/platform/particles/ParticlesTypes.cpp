#include "platform/particles/ParticlesTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterParticlesTypes(Registry& /*registry*/) {}

}  // namespace platform
