#include "platform/ik/IkTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterIkTypes(Registry& /*registry*/) {}

}  // namespace platform
