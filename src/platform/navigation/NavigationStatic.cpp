#include "platform/navigation/NavigationStatic.h"

#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationService.h"

namespace platform {

// The service must exist before the scene goes live to hear about it.
void NavigationStatic::OnCreated() { Engine::Current().GetService<NavigationService>(); }

}  // namespace platform
