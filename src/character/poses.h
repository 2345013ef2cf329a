// Gives a background humanoid its idle pose: the one set in the scene, or a
// random one, handed to the animator once.
#pragma once

#include "platform/scene/Component.h"

namespace character {

class poses : public platform::Behaviour {
 public:
  int pose = 0;

  void OnFirstFrame() override;
};

}  // namespace character
