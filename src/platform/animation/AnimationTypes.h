// Registers the animation component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterAnimationTypes(Registry& registry);
}  // namespace platform
