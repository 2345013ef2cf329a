// A shipped scene played by the scripted player alone, as --autoplay runs it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

struct BotRun : ::testing::Test {
  testing_support::TestEngine t;
  app::Autoplayer player;
  // Loads `scene` with the preference "Activity" at `activity`.
  void StartScene(const std::string& scene, int activity) {
    data::Activity.Set(activity);
    ASSERT_NE(t.engine().Scenes().LoadNow(scene), nullptr);
  }
  // Plays frames with the bot until `done` or the time is up; true when done.
  template <class F>
  bool PlayUntil(double seconds, F done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      t.Frames(1);
      player.Step();
      if (done()) return true;
    }
    return false;
  }
};
