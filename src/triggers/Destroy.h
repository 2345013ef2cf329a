// Removes its own scene object as soon as it is created: scene-authoring
// helpers that must not exist while the game runs carry it.
#pragma once

#include "platform/scene/Component.h"

namespace triggers {

class Destroy : public platform::Behaviour {
 public:
  void OnCreated() override;
};

}  // namespace triggers
