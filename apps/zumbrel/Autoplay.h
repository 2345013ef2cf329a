// A minimal scripted player for headless runs: whenever a mission panel has
// been on screen for one second, it presses that panel's button (next on the
// complete panel, restart on the failed one) through the touch path.
#pragma once

#include "platform/object/Object.h"

namespace app {

class Autoplayer {
 public:
  // Call once after each engine frame.
  void Step();
  int Presses() const { return presses_; }

 private:
  platform::ObjectId panel_{};
  double shownSince_ = 0;
  bool pressed_ = false;
  int presses_ = 0;
};

}  // namespace app
