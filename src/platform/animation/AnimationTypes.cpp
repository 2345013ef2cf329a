#include "platform/animation/AnimationTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterAnimationTypes(Registry& /*registry*/) {}

}  // namespace platform
