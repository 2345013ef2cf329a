#include "platform/audio/AudioTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterAudioTypes(Registry& /*registry*/) {}

}  // namespace platform
