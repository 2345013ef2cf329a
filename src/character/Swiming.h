// The swimming ability; so far it only announces itself in the log.
#pragma once

#include "character/CharacterAbility.h"

namespace character {

class Swiming : public CharacterAbility {
 public:
  void Move() override;
};

}  // namespace character
