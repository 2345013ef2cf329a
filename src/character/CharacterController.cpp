#include "character/CharacterController.h"

namespace character {

// Locomotion is being written; until then a move request is ignored.
void CharacterController::Move(platform::Vec3, bool) {}

}  // namespace character
