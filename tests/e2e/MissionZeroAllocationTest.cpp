// Mission 0 played by the scripted player allocates nothing per frame while
// the player walks a step and the guide line's follower runs (a new step's
// line is a new node, made when the step begins).
#include <gtest/gtest.h>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "navigation/PathManager.h"
#include "platform/scene/SceneManager.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

TEST(MissionZeroAllocation, WalkingAStepWithTheFollowerRunningAllocatesNothing) {
  testing_support::TestEngine t;
  data::Activity.Set(0);
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  app::Autoplayer player;
  auto step = [&] {
    t.Frames(1);
    player.Step();
  };
  for (int frame = 0; frame < 64; ++frame) step();  // the start events ran at 1 s: the walk is on
  ASSERT_TRUE(t.Object("Missions/Mission 0/Walk").ActiveInHierarchy());
  testing_support::StartCountingAllocations();
  for (int frame = 0; frame < 45; ++frame) step();
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did the work: still walking the first step, the follower on the way.
  EXPECT_TRUE(t.Object("Missions/Mission 0/Walk").ActiveInHierarchy());
  EXPECT_EQ(player.Player().Acting(), "on foot");
  EXPECT_TRUE(navigation::PathManager::Instance()->IsFollowing());
}

}  // namespace
