// The cutscene navigation track: its clips retarget the AIController the
// track is bound to; the timeline player runs one mixer per track.
#pragma once

#include <vector>

#include "character/AIControlClip.h"
#include "character/AIControlMixerBehaviour.h"

namespace character {

class AIControlTrack {
 public:
  std::vector<AIControlClip> clips;

  AIControlMixerBehaviour CreateTrackMixer() const;
};

}  // namespace character
