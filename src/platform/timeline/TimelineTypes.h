// Registers the director and its records with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterTimelineTypes(Registry& registry);
}  // namespace platform
