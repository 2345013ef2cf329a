// Registers the vehicles component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterVehiclesTypes(Registry& registry);
}  // namespace platform
