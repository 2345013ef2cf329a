#include "data/register_types.h"

#include "platform/content/Registry.h"

namespace data {

void register_types(platform::Registry& /*registry*/) {}

}  // namespace data
