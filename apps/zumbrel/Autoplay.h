// The scripted player of --autoplay, acting through the touch path and the
// input layer as a person would: on the main menu it presses play; on the
// level selector it pages to the highest unlocked card and presses it; in
// the game it plays the mission (PlayerBot: to the objective on foot or by
// car, buttons and conversations, the set pieces' own skills; with
// SkipCutscenes a cutscene's skip button too), and whenever a mission panel has been on
// screen for one second it presses that panel's button (next on the complete
// panel, restart on the failed one).
#pragma once

#include "PlayerBot.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace app {

class Autoplayer {
 public:
  // Call once after each engine frame.
  void Step();
  int Presses() const { return presses_; }
  // The player inside the missions; set pieces add their abilities to it.
  PlayerBot& Player() { return bot_; }
  // True: cutscenes are skipped with their skip button (--autoplay=skip); false: watched.
  void SkipCutscenes(bool skip);

 private:
  // The front-end screens; true while one of them is up.
  bool StepFrontEnd(double now);
  void Press(platform::GameObject& button);

  PlayerBot bot_;
  platform::ObjectId panel_{};
  double shownSince_ = 0;
  bool pressed_ = false;
  int presses_ = 0;
  platform::ObjectId screen_{};  // the front-end screen on show
  double screenSince_ = 0;
  double lastPress_ = -1;
  bool skipping_ = false;
};

}  // namespace app
