// A shipped scene played by the scripted player alone, as --autoplay runs it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

// The missions' road in a log: each "Mission N Activity Start", "...
// Completed", "... Failed" and "Mission N took" line in order (a "took" line
// without its seconds: they belong to the mission's own test).
inline std::vector<std::string> MissionRoad(const platform::LogCapture& log) {
  auto endsWith = [](const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  std::vector<std::string> road;
  for (const platform::LogEntry& e : log.Entries()) {
    if (e.level != platform::LogLevel::Info || e.text.rfind("Mission ", 0) != 0) continue;
    if (const std::size_t took = e.text.find(" took "); took != std::string::npos)
      road.push_back(e.text.substr(0, took + 5));
    else if (endsWith(e.text, " Activity Start") || endsWith(e.text, " Activity Completed") ||
             endsWith(e.text, " Activity Failed"))
      road.push_back(e.text);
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
