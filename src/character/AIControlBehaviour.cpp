/*
 * Clears the clip's mark, so that a replayed timeline sends the follower again.
 */
#include "character/AIControlBehaviour.h"

namespace character {

void AIControlBehaviour::OnGraphStart() { destinationSet = false; }

}  // namespace character
