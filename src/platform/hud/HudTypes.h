// Registers the hud component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterHudTypes(Registry& registry);
}  // namespace platform
