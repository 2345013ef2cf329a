#include "platform/physics/PhysicsTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterPhysicsTypes(Registry& /*registry*/) {}

}  // namespace platform
