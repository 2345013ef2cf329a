#include "platform/navigation/NavigationTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterNavigationTypes(Registry& /*registry*/) {}

}  // namespace platform
