// Registers the render component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterRenderTypes(Registry& registry);
}  // namespace platform
