// Registers every engine component type with the content registry.
#pragma once

namespace platform {
class Registry;
void register_types(Registry& registry);
}  // namespace platform
