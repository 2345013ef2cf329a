// Registers the dialogue types with the content registry.
#pragma once

namespace platform {
class Registry;
}

namespace dialogue {
void register_types(platform::Registry& registry);
}
