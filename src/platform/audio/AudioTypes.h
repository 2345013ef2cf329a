// Registers the audio component types with the content registry.
#pragma once

namespace platform {
class Registry;
void RegisterAudioTypes(Registry& registry);
}  // namespace platform
