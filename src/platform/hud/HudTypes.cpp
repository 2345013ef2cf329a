#include "platform/hud/HudTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterHudTypes(Registry& /*registry*/) {}

}  // namespace platform
