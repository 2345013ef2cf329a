#include "platform/ui/UiTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterUiTypes(Registry& /*registry*/) {}

}  // namespace platform
