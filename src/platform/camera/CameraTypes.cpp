#include "platform/camera/CameraTypes.h"

#include "platform/content/Registry.h"

namespace platform {

void RegisterCameraTypes(Registry& /*registry*/) {}

}  // namespace platform
