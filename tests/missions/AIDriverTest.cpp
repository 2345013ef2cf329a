// The AI driver on a car of the shipped template: it drives its route over the
// navigation mesh (around a wall, not through it), stops at the last waypoint
// of a route that does not loop, laps one that does, and brakes when its
// engine object is switched off.
#include <gtest/gtest.h>

#include "missions/AIDriver.h"
#include "platform/vehicles/VehicleController.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

using missions::AIDriver;

namespace {

// A 80 x 80 yard with a wall across the middle, open at both ends; the car
// starts south of the wall, its driver on its Engine child. The navigation
// mesh covers the yard only; the ground reaches 20 further east ("Far East").
std::string Yard(const std::string& route, bool loop, const std::string& carAt = "[0, 0.2, -25]",
                 const std::string& carRotation = "[0, 0, 0]") {
  return R"({ "scene": "Yard", "objects": [
    { "name": "Navigation", "components": [ { "type": "NavigationMeshSettings", "fields": { "agentRadius": 1.0 } } ] },
    { "name": "Ground", "layer": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "components": [
        { "type": "BoxCollider", "fields": { "size": [120, 1, 80] } },
        { "type": "NavigationStatic", "fields": { "boxes": [ { "center": [0, 0, 0], "size": [80, 1, 80] } ] } } ] },
    { "name": "Wall", "position": [0, 1.5, 0], "components": [
        { "type": "BoxCollider", "fields": { "size": [50, 3, 1] } },
        { "type": "NavigationStatic", "fields": { "boxes": [ { "center": [0, 0, 0], "size": [50, 3, 1] } ] } } ] },
    { "name": "Points", "children": [
        { "name": "South", "position": [0, 0, -20] }, { "name": "North", "position": [0, 0, 20] },
        { "name": "East", "position": [32, 0, 0] }, { "name": "West", "position": [-32, 0, 0] },
        { "name": "Far East", "position": [52, 0, -25] } ] },
    { "name": "Car", "template": "car", "position": )" + carAt + R"(, "rotation": )" + carRotation + R"(, "children": [
        { "name": "Engine", "components": [ { "type": "AIDriver", "fields": {
            "route": )" + route + R"(, "loop": )" + (loop ? "true" : "false") + R"(, "driveOnStart": true,
            "OnArrived": [ { "target": "@/Arrived", "call": "SetActive", "arg": true } ] } } ] } ] },
    { "name": "Arrived", "active": false } ] })";
}

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Driver : ::testing::Test {
  TestEngine t;
  AIDriver* driver = nullptr;
  VehicleController* car = nullptr;
  void Load(const std::string& route, bool loop, const std::string& carAt = "[0, 0.2, -25]",
            const std::string& carRotation = "[0, 0, 0]") {
    t.Load(Yard(route, loop, carAt, carRotation));
    t.Frames(1);
    driver = t.Object("Car/Engine").GetComponent<missions::AIDriver>();
    car = t.Object("Car").GetComponent<VehicleController>();
  }
  Vec3 CarAt() { return t.Object("Car").Node().Position(); }
  Vec3 Point(const char* name) { return t.Object(std::string("Points/") + name).Node().Position(); }
};
TEST_F(Driver, DrivesAroundTheWallToTheLastWaypointAndStopsThere) {
  Load(R"([ "@/Points/North" ])", false);
  float closestToWall = 1e9f;
  bool arrived = false;
  for (int frame = 0; frame < 60 * 40 && !arrived; ++frame) {
    t.Frames(1);
    const Vec3 at = CarAt();
    if (std::abs(at.z) < 0.6f) closestToWall = std::min(closestToWall, std::abs(at.x));
    arrived = !driver->Driving();
  }
  ASSERT_TRUE(arrived) << "still at " << CarAt().x << ", " << CarAt().z;
  EXPECT_TRUE(t.Object("Arrived").ActiveSelf());
  // It went round an end of the wall (which reaches 25 either side), clear of
  // it by the car's half width (0.9).
  EXPECT_GT(closestToWall, 25.9f);
  EXPECT_LT(Flat(CarAt(), Point("North")), driver->reachDistance + 0.5f);
  t.Seconds(3);
  EXPECT_LT(car->Speed(), 0.3f);
  EXPECT_LT(Flat(CarAt(), Point("North")), 6);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

TEST_F(Driver, LapsALoopingRouteInOrder) {
  Load(R"([ "@/Points/East", "@/Points/North", "@/Points/West", "@/Points/South" ])", true);
  std::vector<int> visited;
  for (int frame = 0; frame < 60 * 90 && visited.size() < 6; ++frame) {
    t.Frames(1);
    if (visited.empty() || visited.back() != driver->CurrentWaypoint()) visited.push_back(driver->CurrentWaypoint());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_TRUE(driver->Driving());
  EXPECT_GT(car->Speed(), 2);
}

TEST_F(Driver, SwitchingItsEngineOffBrakesTheCar) {
  Load(R"([ "@/Points/East", "@/Points/North", "@/Points/West", "@/Points/South" ])", true);
  t.Seconds(4);
  ASSERT_GT(car->Speed(), 4);
  t.Object("Car/Engine").SetActive(false);
  t.Seconds(4);
  EXPECT_LT(car->Speed(), 0.3f);
  EXPECT_FLOAT_EQ(car->Throttle(), 0);
}

TEST_F(Driver, ACarWithADriverIgnoresThePlayersControls) {
  Load("[]", false);
  EXPECT_FALSE(car->inputEnabled);
  EXPECT_FALSE(driver->Driving());
  EXPECT_EQ(t.log().Texts(LogLevel::Warning).size(), 1u);  // nothing to drive to
}

TEST_F(Driver, AWaypointOffTheMeshIsDrivenToStraight) {
  Load(R"([ "@/Points/Far East" ])", false);
  for (int frame = 0; frame < 60 * 20 && driver->Driving(); ++frame) t.Frames(1);
  EXPECT_FALSE(driver->Driving());
  EXPECT_TRUE(t.Object("Arrived").ActiveSelf());
  EXPECT_LT(Flat(CarAt(), Point("Far East")), 6);
}

TEST_F(Driver, ACarNoseToTheWallBacksOutAndDrivesOn) {
  // Against the wall's south face, pointing at it, with its waypoint beyond.
  Load(R"([ "@/Points/North" ])", false, "[5, 0.2, -3]", "[0, 0, 0]");
  bool reversed = false;
  for (int frame = 0; frame < 60 * 40 && driver->Driving(); ++frame) {
    t.Frames(1);
    reversed |= car->Throttle() < 0;
  }
  EXPECT_TRUE(reversed);
  EXPECT_FALSE(driver->Driving());
  EXPECT_LT(Flat(CarAt(), Point("North")), 6);
}

}  // namespace
