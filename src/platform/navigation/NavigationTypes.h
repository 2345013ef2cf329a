// Registers the navigation component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterNavigationTypes(Registry& registry);
}  // namespace platform
