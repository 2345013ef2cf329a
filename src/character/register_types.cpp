#include "character/register_types.h"

#include "character/CharacterController.h"
#include "character/ControllerInputManager.h"
#include "platform/content/Registry.h"

namespace character {

void register_types(platform::Registry& registry) {
  registry.Component<CharacterController>("CharacterController");
  registry.Component<ControllerInputManager>("ControllerInputManager").Field("CanControl", &ControllerInputManager::CanControl);
}

}  // namespace character
