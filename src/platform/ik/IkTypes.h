// Registers the ik component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterIkTypes(Registry& registry);
}  // namespace platform
