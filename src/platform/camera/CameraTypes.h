// Registers the camera component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterCameraTypes(Registry& registry);
}  // namespace platform
