// A shipped scene played by the scripted player alone, as --autoplay runs it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

// The missions' road in a log: every "Mission ..." line in order, a "took"
// line without its seconds (they belong to the mission's own test).
inline std::vector<std::string> MissionRoad(const platform::LogCapture& log) {
  std::vector<std::string> road;
  for (const platform::LogEntry& e : log.Entries()) {
    if (e.level != platform::LogLevel::Info || e.text.rfind("Mission ", 0) != 0) continue;
    const std::size_t took = e.text.find(" took ");
    road.push_back(took == std::string::npos ? e.text : e.text.substr(0, took + 5));
  }
  return road;
}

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
