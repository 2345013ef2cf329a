#include "platform/tween/TweenTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterTweenTypes(Registry& /*registry*/) {}

}  // namespace platform
