// The guide line following a moving target across a shipped town allocates
// nothing per frame: the path is queried and the line redrawn every frame.
#include <gtest/gtest.h>

#include "navigation/GuideTown.h"
#include "navigation/PathManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

TEST(GuideLineAllocation, FollowingAMovingTargetAcrossTownAllocatesNothingPerFrame) {
  testing_support::TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow("Town East"), nullptr);
  t.Load(guide_test::GuideBesideTown(0.5f), platform::LoadMode::Additive);
  auto* guide = t.Object("Guide").GetComponent<navigation::PathManager>();
  platform::Transform& goal = t.Object("Goal").Node();
  t.Frames(1);
  guide->FindPath();
  int frame = 0;
  for (; frame < 120; ++frame) {  // warm-up: buffers reach their size
    goal.SetPosition(guide_test::GoalAt(frame));
    t.Frames(1);
  }
  testing_support::StartCountingAllocations();
  for (; frame < 720; ++frame) {
    goal.SetPosition(guide_test::GoalAt(frame));
    t.Frames(1);
  }
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did the work: the follower still runs and the line ends at the moved target.
  ASSERT_TRUE(guide->IsFollowing());
  ASSERT_GE(guide->pathLine->PositionCount(), 3);
  EXPECT_LT(platform::Distance(guide->pathLine->positions.back(), goal.Position()), 0.5f);
  EXPECT_TRUE(t.log().Texts(platform::LogLevel::Error).empty());
}

}  // namespace
