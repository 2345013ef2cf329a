#include "platform/input/InputTypes.h"

#include "platform/content/Registry.h"

namespace platform {

// Input has no components for content to place: scripts read it through the
// Input service, which the engine creates on first use.
void RegisterInputTypes(Registry& /*registry*/) {}

}  // namespace platform
