// The shipped towns: the navigation mesh built from each reaches every
// mission's start and target from the player's start, and the streets stay
// open: no building stands on a road or its pavements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/navigation/NavigationService.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

namespace {

using platform::Vec3;

struct Place {
  std::string name;
  Vec3 at;
};

// The mission starts and targets of the shipped "Game Play".
std::vector<Place> MissionPlaces() {
  std::ifstream in(std::string(ZUMBREL_CONTENT_DIR) + "/scenes/Game Play.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::vector<Place> places;
  for (const auto& o : scene["objects"]) {
    if (o["name"] != "Missions") continue;
    for (const auto& mission : o["children"])
      for (const auto& point : mission.value("children", nlohmann::json::array())) {
        const auto p = point.value("position", nlohmann::json::array({0, 0, 0}));
        places.push_back({mission["name"].get<std::string>() + "/" + point["name"].get<std::string>(),
                          Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>())});
      }
  }
  return places;
}

class Towns : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::TestEngine t;
};

TEST_P(Towns, TheNavigationMeshLeadsFromThePlayersStartToEveryMissionPlace) {
  ASSERT_NE(t.engine().Scenes().LoadNow(GetParam()), nullptr);
  t.Frames(1);
  const std::vector<Place> places = MissionPlaces();
  ASSERT_GE(places.size(), 18u) << "every mission has a start and a target";
  platform::NavMeshHit start;
  ASSERT_TRUE(platform::SamplePosition(Vec3(0, 0, 0), 0.5f, start)) << "the player starts on the mesh";
  platform::NavPath path;
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    platform::NavMeshHit hit;
    ASSERT_TRUE(platform::SamplePosition(p.at, 0.5f, hit)) << "the place is walkable ground";
    ASSERT_TRUE(platform::CalculatePath(start.position, hit.position, platform::kAllAreas, path));
    EXPECT_EQ(path.status, platform::NavPathStatus::Complete);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(platform::Distance(path.corners.back(), hit.position), 0.1f);
  }
}

// Each road of the town's "Roads" is an asphalt strip with a pavement on each side.
struct Street {
  bool alongX;
  float at;         // z of a road along x, x of one along z
  float halfWidth;  // asphalt and pavement
};

std::vector<Street> Streets(platform::Scene& town) {
  std::vector<Street> streets;
  for (platform::Transform* road : town.FindPath("Roads")->Node().Children()) {
    const platform::Transform* asphalt = road->Find("Asphalt");
    const platform::Transform* pavement = road->Find("Pavement Left");
    if (!asphalt || !pavement) continue;
    const Vec3 size = asphalt->LocalScale();
    const bool alongX = size.x > size.z;
    const float half = (alongX ? size.z : size.x) / 2 + (alongX ? pavement->LocalScale().z : pavement->LocalScale().x);
    streets.push_back({alongX, alongX ? asphalt->Position().z : asphalt->Position().x, half});
  }
  return streets;
}

TEST_P(Towns, NoBuildingStandsOnARoadOrItsPavements) {
  ASSERT_NE(t.engine().Scenes().LoadNow(GetParam()), nullptr);
  platform::Scene& town = *t.engine().Scenes().Active();
  const std::vector<Street> streets = Streets(town);
  EXPECT_GE(streets.size(), 8u);
  int buildings = 0;
  for (platform::Transform* block : town.FindPath("Buildings")->Node().Children())
    for (platform::Transform* lot : block->Children()) {
      ++buildings;
      const auto* box = lot->Owner().GetComponent<platform::BoxCollider>();
      ASSERT_NE(box, nullptr) << lot->Owner().Name();
      // The footprint's corners, in the world.
      float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
      for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
          const Vec3 c = lot->TransformPoint(box->Center() + Vec3(sx * box->Size().x / 2, 0, sz * box->Size().z / 2));
          minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
        }
      for (const Street& s : streets) {
        const float lo = s.alongX ? minZ : minX;
        const float hi = s.alongX ? maxZ : maxX;
        EXPECT_FALSE(lo < s.at + s.halfWidth && hi > s.at - s.halfWidth)
            << block->Owner().Name() << "/" << lot->Owner().Name() << " stands on the road along " << (s.alongX ? "x" : "z")
            << " at " << s.at;
      }
    }
  EXPECT_GT(buildings, 60) << "a town, not a village";
}

// Along each lane of every street the walking path is the straight line: the
// lanes are open from end to end (lamps and trees stand on the pavements), so
// a path that bends away from one is a detour. Lanes with parked cars in them
// are left out.
TEST_P(Towns, APathAlongAnOpenLaneRunsStraight) {
  ASSERT_NE(t.engine().Scenes().LoadNow(GetParam()), nullptr);
  t.Frames(1);
  platform::Scene& town = *t.engine().Scenes().Active();
  const std::vector<Street> streets = Streets(town);
  ASSERT_GE(streets.size(), 8u);
  std::vector<Vec3> parked;
  for (platform::Transform* car : town.FindPath("Parked Cars")->Node().Children()) parked.push_back(car->Position());
  int lanes = 0;
  platform::NavPath path;
  for (const Street& s : streets)
    for (float lane : {-2.0f, 0.0f, 2.0f}) {
      const bool blocked = std::any_of(parked.begin(), parked.end(), [&](Vec3 car) {
        return std::abs((s.alongX ? car.z : car.x) - (s.at + lane)) < 2.0f;
      });
      if (blocked) continue;
      ++lanes;
      // From one block's corner to another's, five blocks on.
      const auto at = [&](float along) {
        return s.alongX ? Vec3(along, 0, s.at + lane) : Vec3(s.at + lane, 0, along);
      };
      const Vec3 from = at(-80), to = at(80);
      SCOPED_TRACE(std::string("the lane ") + std::to_string(lane) + " of the road along " + (s.alongX ? "x" : "z") +
                   " at " + std::to_string(s.at));
      ASSERT_TRUE(platform::CalculatePath(from, to, platform::kAllAreas, path));
      EXPECT_EQ(path.status, platform::NavPathStatus::Complete);
      float length = 0, widest = 0;
      for (std::size_t i = 1; i < path.corners.size(); ++i) {
        length += platform::Distance(path.corners[i - 1], path.corners[i]);
        widest = std::max(widest, std::abs((s.alongX ? path.corners[i].z : path.corners[i].x) - (s.at + lane)));
      }
      EXPECT_LT(length, 160.5f) << path.corners.size() << " corners";
      EXPECT_LT(widest, 0.3f) << "it strays from the lane";
    }
  EXPECT_GE(lanes, 24);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Towns, ::testing::Values("Town East", "Town West"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

}  // namespace
