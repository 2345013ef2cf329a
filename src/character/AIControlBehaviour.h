// Per-clip state of a cutscene navigation track: where the clip sends its
// follower, and whether it already has during this run of the timeline.
#pragma once

#include "platform/object/Object.h"

namespace platform {
class Transform;
}

namespace character {

class AIControlBehaviour {
 public:
  platform::Ref<platform::Transform> destination;
  bool destinationSet = false;

  // The timeline player calls this whenever the timeline starts playing, so
  // that every clip retargets once per run.
  void OnGraphStart();
};

}  // namespace character
