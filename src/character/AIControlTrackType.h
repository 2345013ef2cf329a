// The cutscene navigation track as a track type of the timeline player:
// timelines name it "AIControlTrack", each clip's data gives a destination
// path ({"destination": "Marks/Door"}), and the track binds an AIController.
#pragma once

namespace character {

// Adds the type to the timeline player (once at start-up; again replaces it).
void RegisterAIControlTrackType();

}  // namespace character
