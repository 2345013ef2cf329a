#include "platform/input/InputTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterInputTypes(Registry& /*registry*/) {}

}  // namespace platform
