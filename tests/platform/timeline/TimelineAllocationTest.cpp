// A playing timeline allocates nothing per frame once every clip has been
// entered once: switches, placements, animator states, camera shots, signals.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/TimelineStage.h"

namespace {

TEST(SteadyAllocation, APlayingTimelineOfTwentyTracksAllocatesNothing) {
  testing_support::TimelineStage stage;
  // One lap enters every clip once.
  stage.t.Seconds(4.5);
  const int before = stage.signalsFired;
  testing_support::StartCountingAllocations();
  stage.t.Seconds(8);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // Two laps: every signal of the four tracks fired twice more.
  EXPECT_EQ(stage.signalsFired - before, 2 * 4 * 3);
  EXPECT_EQ(stage.director->State(), platform::DirectorState::Playing);
}

}  // namespace
