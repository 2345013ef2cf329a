// Steady driving allocates nothing: after a warm-up, frames with two cars
// driving circles (one on the input axes), wheel nodes and the camera rig
// following make no heap allocation, neither ours nor Bullet's.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include "VehicleFixture.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "support/AllocationCounter.h"

namespace {

// Bullet's own allocations are counted too, from the start of the program.
const bool g_bulletHooked = [] {
  btAlignedAllocSetCustom(&testing_support::CountedMalloc, &testing_support::CountedFree);
  return true;
}();

using namespace vehicle_test;

TEST_F(VehicleScene, SteadyDrivingAllocatesNothing) {
  ASSERT_TRUE(g_bulletHooked);
  Floor();
  VehicleController& a = Car("A");
  CarSetup far;
  far.at = Vec3(30, 0.6f, 0);
  VehicleController& b = Car("B", far);
  for (VehicleController* v : {&a, &b})
    for (std::size_t i = 0; i < v->wheels.size(); ++i)
      v->wheels[i].visual = &Make("Wheel", Vec3(0), &v->Node()).Node();
  a.SetInputs(0.6f, 0, 0.7f);
  b.inputEnabled = true;
  input().SetAxis("Vertical", 0.5f);
  input().SetAxis("Horizontal", -0.8f);
  GameObject& cam = Make("CarCam", Vec3(0, 5, -10));
  auto& rig = cam.AddComponent<VehicleCameraController>();
  rig.SetTarget(&a);

  t.Frames(300);  // warm-up: buffers and Bullet's pools reach their size
  const Vec3 rigBefore = cam.Node().Position();
  const float spinBefore = b.GetWheelState(3).spin;
  testing_support::StartCountingAllocations();
  t.Frames(600);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did real work: both cars drove on their wheels and the rig followed.
  EXPECT_EQ(a.GroundedWheelCount() + b.GroundedWheelCount(), 8);
  EXPECT_GT(a.Speed(), 3);
  EXPECT_GT(b.Speed(), 3);
  EXPECT_NE(b.GetWheelState(3).spin, spinBefore);
  EXPECT_GT(Distance(cam.Node().Position(), rigBefore), 1);
}

}  // namespace
