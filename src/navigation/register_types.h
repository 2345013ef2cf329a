// Registers the guide line's component types with the content registry.
#pragma once

namespace platform {
class Registry;
}

namespace navigation {
void register_types(platform::Registry& registry);
}  // namespace navigation
