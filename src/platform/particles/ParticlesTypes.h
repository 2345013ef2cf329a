// Registers the particles component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterParticlesTypes(Registry& registry);
}  // namespace platform
