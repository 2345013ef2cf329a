// The yard's chases allocate nothing in steady play: the thief car driving
// its laps (its path asked again twice a second) and the runner on its route.
#include <gtest/gtest.h>

#include "data/PrefKeys.h"
#include "missions/AIDriver.h"
#include "missions/AIRunner.h"
#include "platform/vehicles/VehicleController.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using testing_support::TestEngine;

TEST(SetPieceAllocation, TheThiefCarDrivingItsLapsAllocatesNothing) {
  TestEngine t;
  data::Activity.Set(0);
  ASSERT_NE(t.engine().Scenes().LoadNow("Toolkit Yard"), nullptr);
  t.Seconds(6);  // under way, the brief panel shown and gone
  auto* driver = t.Object("Missions/Thief Chase/Thief Car/Engine").GetComponent<missions::AIDriver>();
  const int before = driver->CurrentWaypoint();
  testing_support::StartCountingAllocations();
  t.Frames(300);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_TRUE(driver->Driving());
  EXPECT_NE(driver->CurrentWaypoint(), before) << "it went round a corner meanwhile";
  EXPECT_GT(t.Object("Missions/Thief Chase/Thief Car").GetComponent<platform::VehicleController>()->Speed(), 3);
}

TEST(SetPieceAllocation, TheRunnerOnItsRouteAllocatesNothing) {
  TestEngine t;
  data::Activity.Set(2);
  ASSERT_NE(t.engine().Scenes().LoadNow("Toolkit Yard"), nullptr);
  t.Seconds(6);
  auto* runner = t.Object("Missions/Catch/Runner").GetComponent<missions::AIRunner>();
  const int before = runner->CurrentWaypoint();
  testing_support::StartCountingAllocations();
  t.Frames(400);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_TRUE(runner->Running());
  EXPECT_NE(runner->CurrentWaypoint(), before) << "it passed a waypoint meanwhile";
}

}  // namespace
