// Registers the ui component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterUiTypes(Registry& registry);
}  // namespace platform
