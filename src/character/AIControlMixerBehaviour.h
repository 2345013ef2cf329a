// The per-frame work of the cutscene navigation track: a clip whose weight
// passes one half sends the bound follower to the clip's destination, once.
#pragma once

#include <span>

#include "platform/object/Object.h"

namespace character {

class AIControlBehaviour;

// One clip input of the track's mixer as the timeline player hands it over.
struct AIControlInput {
  float weight = 0;
  AIControlBehaviour* behaviour = nullptr;
};

class AIControlMixerBehaviour {
 public:
  // `playerData` is the track's bound object; anything but an AIController is ignored.
  void ProcessFrame(platform::Object* playerData, std::span<const AIControlInput> inputs);
};

}  // namespace character
