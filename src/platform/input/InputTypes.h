// Registers the input component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterInputTypes(Registry& registry);
}  // namespace platform
