#include "character/AIControlTrack.h"

namespace character {

// The mixer keeps no state: what a clip did lives in its behaviour.
AIControlMixerBehaviour AIControlTrack::CreateTrackMixer() const { return {}; }

}  // namespace character
