// The road of the missions, played headless on the shipped content: start,
// completion, the next button, the reload behind the loading screen and the
// next mission in its environment; from a fresh installation the chain of
// unlocks, and the save file a played data folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "data/PrefKeys.h"
#include "data/SaveInfo.h"
#include "platform/hud/HudMarker.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "support/Testing.h"
#include "Autoplay.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// The marker of the running mission's target as the player sees it: projected
// as visible and inside a HUD marker group that is not faded out.
bool MarkerSeen(TestEngine& t, const std::string& mission) {
  const auto* marker = t.Object("Missions/" + mission + "/Target").GetComponent<HudMarker>();
  const auto* group = t.Object("HUD/Markers").GetComponent<CanvasGroup>();
  return marker && marker->View().visible && group && group->alpha > 0.5f;
}

TEST(GamePlayRoad, TwoMissionsAndOneReloadThroughTheLoadingScreen) {
  TestEngine t;
  data::Activity.Set(1);
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  app::Autoplayer player;
  bool sawSecondEnvironment = false;
  bool sawFirstMarker = false;
  for (int frame = 0; frame < 60 * 16 && t.log().Count("Mission 2 Activity Completed") == 0; ++frame) {
    t.Frames(1);
    player.Step();
    if (t.log().Contains("Mission 1 Activity Start") && !t.log().Contains("Mission 1 Activity Completed"))
      sawFirstMarker |= MarkerSeen(t, "Mission 1");
    if (t.log().Contains("Mission 2 Activity Start")) {
      const Scene* active = t.engine().Scenes().Active();
      sawSecondEnvironment |= active && active->Name() == "Town East";
    }
  }
  // Each completion with the seconds since its start.
  EXPECT_EQ(t.log().Texts(),
            (std::vector<std::string>{"Default", "Mission 1 Activity Start", "Mission 1 Activity Completed",
                                      "Mission 1 took 5.0 s", "Autoplay presses Next", "Mission 2 Activity Start",
                                      "Mission 2 Activity Completed", "Mission 2 took 6.0 s"}));
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
  // On foot, mission 1's target is marked on the HUD.
  EXPECT_TRUE(sawFirstMarker);
  // Next after mission 1 stored mission 2 in environment 0 ("Town East").
  EXPECT_EQ(data::Activity.Get(), 2);
  EXPECT_EQ(data::EnironmentIndex.Get(), 0);
  EXPECT_TRUE(sawSecondEnvironment);
  ASSERT_EQ(t.engine().Scenes().Loaded().size(), 2u);
  EXPECT_EQ(t.engine().Scenes().Loaded()[0]->Name(), "Game Play");
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Town East");
  EXPECT_EQ(player.Presses(), 1);
}

TEST(GamePlayRoad, AFreshInstallationUnlocksOneMissionPerCompletionAndKeepsTheSaveFile) {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  EXPECT_EQ(data::Activity.Get(), 0);
  EXPECT_EQ(data::UnlockLevel.Get(), 0);
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  app::Autoplayer player;
  struct Seen {
    int activity = -1, unlockLevel = -1;
  } atCompletion[3];
  // Mission 0 is played through by the scripted player (about 21 s); 1 and 2 end on their timers.
  for (int frame = 0; frame < 60 * 60 && t.log().Count("Mission 2 Activity Completed") == 0; ++frame) {
    t.Frames(1);
    player.Step();
    for (int m = 0; m < 3; ++m)
      if (atCompletion[m].activity < 0 && t.log().Contains("Mission " + std::to_string(m) + " Activity Completed"))
        atCompletion[m] = {data::Activity.Get(), data::UnlockLevel.Get()};
  }
  EXPECT_EQ(t.log().Texts(),
            (std::vector<std::string>{"Default", "Mission 0 Activity Start", "Mission 0 Activity Completed",
                                      "Mission 0 took 20.9 s", "Autoplay presses Next", "Mission 1 Activity Start",
                                      "Mission 1 Activity Completed", "Mission 1 took 5.0 s", "Autoplay presses Next",
                                      "Mission 2 Activity Start", "Mission 2 Activity Completed",
                                      "Mission 2 took 6.0 s"}));
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
  for (int m = 0; m < 3; ++m) {
    // Finishing the highest unlocked mission unlocks the next one.
    EXPECT_EQ(atCompletion[m].activity, m);
    EXPECT_EQ(atCompletion[m].unlockLevel, m + 1);
  }
  EXPECT_EQ(data::Activity.Get(), 2);
  EXPECT_EQ(data::UnlockLevel.Get(), 3);

  // The played data folder holds a save file the inspector reads.
  const std::string save = dir.Path() + "/Zumbrel.Data";
  ASSERT_TRUE(std::filesystem::is_regular_file(save));
  std::ostringstream out, err;
  EXPECT_EQ(data::PrintSaveInfo(save, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("\"PlayerCoins\""), std::string::npos) << out.str();
}

TEST(GamePlayRoad, ReplayingAnEarlierMissionUnlocksNothing) {
  TestEngine t;
  data::Activity.Set(1);
  data::UnlockLevel.Set(4);
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  for (int frame = 0; frame < 60 * 8 && !t.log().Contains("Mission 1 Activity Completed"); ++frame) t.Frames(1);
  ASSERT_TRUE(t.log().Contains("Mission 1 Activity Completed"));
  EXPECT_EQ(data::UnlockLevel.Get(), 4);
}

}  // namespace
