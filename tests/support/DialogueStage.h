// A game-play scene with two speakers for the dialogue tests and benchmarks:
// the hub, HUD and player of GamePlayScene, a camera rig (brain, orbit camera,
// one conversation camera per speaker), the dialogue box with its name, text
// and advance button (touched, or pressed with the "Action" key), and the
// conversations under "Talks":
//   Guard Talk  the guard: "Morning! The bakery opens at 8." (he waves, logs
//               "guard line 1"), "Come round the back, I have bread." (logs
//               "guard line 2"); ends with "guard talk ended"; field of view
//               30, in linear 0.5 s, out ease-in 1 s
//   Baker Talk  the baker: "I saved you a loaf."; ends with "baker talk ended"
//   Empty Talk  the guard with no sentences; ends with "empty talk ended"
//   Chain Talk  the guard: "Ask the baker."; its end starts Answer Talk, the
//               baker's "Ask me what?", ending with "answer talk ending" and
//               "answer talk ended"
//   No Focus Talk, Kept Talk (isPlayer with the guard set), Player Talk (isPlayer)
#pragma once

#include <string>

namespace testing_support {

std::string DialogueStageScene();

}  // namespace testing_support
