// Registers the physics component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterPhysicsTypes(Registry& registry);
}  // namespace platform
