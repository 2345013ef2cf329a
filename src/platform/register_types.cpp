#include "platform/register_types.h"

#include "platform/content/Registry.h"

namespace platform {

void register_types(Registry& /*registry*/) {
  // Each engine facility adds its component types here.
}

}  // namespace platform
