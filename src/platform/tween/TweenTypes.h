// Registers the tween component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterTweenTypes(Registry& registry);
}  // namespace platform
