/*
 * Writes a line to the log on each Move and moves nothing.
 */
#include "character/Swiming.h"

#include "platform/log/Log.h"

namespace character {

void Swiming::Move() { platform::Log("Swiming"); }

}  // namespace character
