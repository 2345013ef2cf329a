// The whole story from a fresh installation, headless and as fast as the
// machine runs it: the scripted player goes from the splash through the menu
// and the level selector into mission 0, plays missions 0 to 9 in order, each
// in its town, and the first mission of the random chain after them. Checked
// on the way: the unlocks, the keys stored in the data folder, and the save
// file the played folder holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BotRun.h"
#include "data/GameData.h"
#include "data/PrefKeys.h"
#include "data/SaveInfo.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

struct Start {
  int mission = -1;
  int environment = -1;  // "EnironmentIndex" when it started
};
struct End {
  int mission = -1;
  int activity = -1, unlockLevel = -1;  // the keys right after its completion
  std::string town;                     // the environment scene loaded beside "Game Play"
};

int MissionOf(const std::string& line, const std::string& suffix) {
  if (line.rfind("Mission ", 0) != 0 || line.size() < suffix.size() ||
      line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  return std::stoi(line.substr(8));
}

TEST(Story, AFreshInstallationPlaysMissionsZeroToNineInTheirTownsThenTheRandomChain) {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  ASSERT_NE(t.engine().Scenes().LoadNow("Splash"), nullptr);
  app::Autoplayer player;
  std::vector<Start> starts;
  std::vector<End> ends;
  std::size_t read = 0;
  int failures = 0;
  // Ten missions and one more, each well under its few minutes.
  for (int frame = 0; frame < 60 * 60 * 40 && ends.size() < 11; ++frame) {
    t.Frames(1);
    player.Step();
    const auto& entries = t.log().Entries();
    for (; read < entries.size(); ++read) {
      const std::string& line = entries[read].text;
      if (const int m = MissionOf(line, " Activity Start"); m >= 0) {
        starts.push_back({m, data::EnironmentIndex.Get()});
      } else if (const int m = MissionOf(line, " Activity Completed"); m >= 0) {
        std::string town;
        for (const auto& s : t.engine().Scenes().Loaded())
          if (s->Name() != "Game Play") town += s->Name();
        ends.push_back({m, data::Activity.Get(), data::UnlockLevel.Get(), town});
      } else if (MissionOf(line, " Activity Failed") >= 0) {
        ++failures;
      }
    }
  }
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
  EXPECT_EQ(failures, 0) << "the scripted player never fails a mission";
  ASSERT_EQ(ends.size(), 11u) << "missions completed: " << ends.size();
  ASSERT_EQ(starts.size(), 11u);

  for (int m = 0; m < 10; ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    const bool west = m == 1 || m == 9;
    EXPECT_EQ(starts[m].mission, m);
    EXPECT_EQ(starts[m].environment, west ? 1 : 0);
    EXPECT_EQ(ends[m].town, west ? "Town West" : "Town East");
    // Finishing the highest unlocked mission unlocks the next one.
    EXPECT_EQ(ends[m].mission, m);
    EXPECT_EQ(ends[m].activity, m);
    EXPECT_EQ(ends[m].unlockLevel, m + 1);
  }
  // After the ninth: a mission of 1-7 in "Town East", unlocking nothing more.
  const int chained = starts[10].mission;
  EXPECT_GE(chained, 1);
  EXPECT_LE(chained, 7);
  EXPECT_EQ(starts[10].environment, 0);
  EXPECT_EQ(ends[10].town, "Town East");
  EXPECT_EQ(ends[10].mission, chained);
  EXPECT_EQ(ends[10].unlockLevel, 10);

  // Each completion is followed by the time it took.
  const std::vector<std::string> road = MissionRoad(t.log());
  for (int m = 0; m < 10; ++m) {
    const std::string name = "Mission " + std::to_string(m);
    const std::vector<std::string> own{name + " Activity Start", name + " Activity Completed", name + " took"};
    EXPECT_NE(std::search(road.begin(), road.end(), own.begin(), own.end()), road.end()) << name;
  }

  // The keys as stored in the data folder, not only as the running game holds them.
  std::ifstream prefsFile(dir.Path() + "/prefs.json");
  ASSERT_TRUE(prefsFile.good());
  const nlohmann::json prefs = nlohmann::json::parse(prefsFile);
  EXPECT_EQ(prefs.value("UnlockLevel", -1), 10);
  EXPECT_EQ(prefs.value("Activity", -1), chained);
  EXPECT_EQ(prefs.value("EnironmentIndex", -1), 0);

  // The save file decodes, and the story's progress lives in the keys: its
  // record is still a new game's.
  std::ostringstream out, err;
  ASSERT_EQ(data::PrintSaveInfo(dir.Path() + "/Zumbrel.Data", out, err), 0) << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::parse(data::GameDataToJson(data::GameData())));
}

}  // namespace
