// The road of the missions, played headless on the shipped content by the
// scripted player: start, completion, the next button, the reload behind the
// loading screen and the next mission in its environment; replaying an
// earlier mission. What happens inside each mission belongs to its own test.
#include <gtest/gtest.h>

#include <vector>

#include "BotRun.h"
#include "data/PrefKeys.h"
#include "platform/hud/HudMarker.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"

using namespace platform;

namespace {

// Some marker of the running mission is on screen as the player sees it:
// projected as visible, inside a HUD marker group that is not faded out.
bool MarkerSeen(testing_support::TestEngine& t, const std::string& mission) {
  std::vector<HudMarker*> markers;
  t.Object("Missions/" + mission).GetComponentsInChildren<HudMarker>(markers);
  const auto* group = t.Object("HUD/Markers").GetComponent<CanvasGroup>();
  if (!group || group->alpha <= 0.5f) return false;
  for (const HudMarker* m : markers)
    if (m->Owner().ActiveInHierarchy() && m->View().visible) return true;
  return false;
}

using GamePlayRoad = BotRun;

TEST_F(GamePlayRoad, TwoMissionsAndOneReloadThroughTheLoadingScreen) {
  data::EnironmentIndex.Set(1);
  StartScene("Game Play", 1);
  bool sawSecondEnvironment = false;
  bool sawFirstMarker = false;
  EXPECT_TRUE(PlayUntil(60 * 60 * 4, [&] {
    if (t.log().Contains("Mission 1 Activity Start") && !t.log().Contains("Mission 1 Activity Completed"))
      sawFirstMarker = sawFirstMarker || MarkerSeen(t, "Mission 1");
    if (t.log().Contains("Mission 2 Activity Start")) {
      const Scene* active = t.engine().Scenes().Active();
      sawSecondEnvironment = sawSecondEnvironment || (active && active->Name() == "Town East");
    }
    return t.log().Contains("Mission 2 Activity Completed");
  }));
  // Each completion followed by the seconds it took.
  EXPECT_EQ(MissionRoad(t.log()),
            (std::vector<std::string>{"Mission 1 Activity Start", "Mission 1 Activity Completed", "Mission 1 took",
                                      "Mission 2 Activity Start", "Mission 2 Activity Completed", "Mission 2 took"}));
  EXPECT_TRUE(t.log().Contains("Autoplay presses Next"));
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
  // Mission 1's objective is marked on the HUD.
  EXPECT_TRUE(sawFirstMarker);
  // Next after mission 1 stored mission 2 in environment 0 ("Town East").
  EXPECT_EQ(data::Activity.Get(), 2);
  EXPECT_EQ(data::EnironmentIndex.Get(), 0);
  EXPECT_TRUE(sawSecondEnvironment);
  ASSERT_EQ(t.engine().Scenes().Loaded().size(), 2u);
  EXPECT_EQ(t.engine().Scenes().Loaded()[0]->Name(), "Game Play");
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Town East");
}

TEST_F(GamePlayRoad, ReplayingAnEarlierMissionUnlocksNothing) {
  data::UnlockLevel.Set(4);
  data::EnironmentIndex.Set(1);
  StartScene("Game Play", 1);
  ASSERT_TRUE(PlayUntil(60 * 60 * 2, [&] { return t.log().Contains("Mission 1 Activity Completed"); }));
  EXPECT_EQ(data::UnlockLevel.Get(), 4);
}

}  // namespace
