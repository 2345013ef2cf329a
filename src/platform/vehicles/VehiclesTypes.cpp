#include "platform/vehicles/VehiclesTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterVehiclesTypes(Registry& /*registry*/) {}

}  // namespace platform
