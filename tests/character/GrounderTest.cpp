// The ground probe against static boxes: which rays find ground, where the
// node is eased to, and when it is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HumanoidScene.h"
#include "character/Grounder.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/DebugDraw.h"
#include "support/Testing.h"

namespace {

using namespace character_test;
using character::Grounder;
using platform::Quat;
using platform::Transform;

constexpr float kDt = 1.0f / 60;
const float kEase = 1 - std::exp(-15 * kDt);  // the default PositionSpeed over one frame

struct ProbeWorld {
  testing_support::TestEngine t;
  Grounder* probe = nullptr;
  Transform* node = nullptr;

  // `boxes` are the scene's other objects; the probed node is "Body" at `at`.
  ProbeWorld(Json boxes, Json probeFields, Vec3 at, Vec3 rotation = Vec3(0)) {
    Json objects = std::move(boxes);
    objects.push_back(Probe(std::move(probeFields)));
    Json body = Obj("Body", at);
    body["rotation"] = V(rotation);
    objects.push_back(body);
    t.Load(SceneJson(objects));
    t.Frames(1);  // the delta the probe eases with is this frame's
    probe = t.Object("Probe").GetComponent<Grounder>();
    node = &t.Object("Body").Node();
  }
  bool Grounded(float above = 0.2f, float below = 0.1f, const char* layer = "Ground") {
    return probe->Grounded(*node, above, below, platform::LayerMask::GetMask({layer}), nullptr);
  }
};

Json Offsets(std::initializer_list<Vec3> list) {
  Json a = Json::array();
  for (Vec3 v : list) a.push_back(V(v));
  return a;
}

TEST(GrounderTest, GroundInReachEasesTheNodeTowardsTheMeanOfItsSamples) {
  struct Case {
    const char* name;
    Json offsets;
    float y;        // the node's height over a floor whose top is at 0
    float targetY;  // the mean of the node's own height and one sample per ray
  };
  const Case cases[] = {
      {"one ray, floor 0.05 below", Offsets({Vec3(0)}), 0.05f, (0.05f + 0.0f) / 2},
      {"four rays, floor 0.05 below", Offsets({Vec3(0, 0, .2f), Vec3(0, 0, -.2f), Vec3(.2f, 0, 0), Vec3(-.2f, 0, 0)}),
       0.05f, (0.05f + 4 * 0.0f) / 5},
      {"floor 0.15 above", Offsets({Vec3(0)}), -0.15f, (-0.15f + 0.0f) / 2},
      {"a ray beyond the floor's edge adds the node's height", Offsets({Vec3(0), Vec3(30, 0, 0)}), 0.05f,
       (0.05f + 0.0f + 0.05f) / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeWorld w(Json::array({Floor()}), {{"GroundCheckOffset", c.offsets}}, Vec3(1, c.y, 2), Vec3(0, 30, 0));
    const Quat rotation = w.node->Rotation();
    EXPECT_TRUE(w.Grounded());
    const Vec3 p = w.node->Position();
    EXPECT_NEAR(p.y, c.y + (c.targetY - c.y) * kEase, 1e-5f);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, 2);
    EXPECT_LT(platform::Angle(w.node->Rotation(), rotation), 1e-3f) << "no turn without HandleRotation";
  }
}

TEST(GrounderTest, WithoutGroundInReachTheNodeIsLeftAlone) {
  struct Case {
    const char* name;
    Json boxes;
    Json offsets;
    float y;
    float above, below;
  };
  const Json floor = Json::array({Floor()});
  const Json five = Offsets({Vec3(0), Vec3(0, 0, .2f), Vec3(0, 0, -.2f), Vec3(.2f, 0, 0), Vec3(-.2f, 0, 0)});
  const Case cases[] = {
      {"floor further below than the reach", floor, five, 0.15f, 0.2f, 0.1f},
      {"zero reach just after a jump, standing on the floor", floor, five, 0.0f, 0.0f, 0.0f},
      {"no rays", floor, Json::array(), 0.05f, 0.2f, 0.1f},
      {"ground on a layer outside the mask", Json::array({Box("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Default")}),
       five, 0.05f, 0.2f, 0.1f},
      {"a trigger volume is no ground",
       Json::array({Box("Pool", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Ground", Vec3(0), true)}), five, 0.05f, 0.2f,
       0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeWorld w(c.boxes, {{"GroundCheckOffset", c.offsets}, {"HandleRotation", true}}, Vec3(0, c.y, 0),
                 Vec3(10, 0, 5));
    const Vec3 p = w.node->Position();
    const Quat q = w.node->Rotation();
    EXPECT_FALSE(w.Grounded(c.above, c.below));
    EXPECT_EQ(w.node->Position(), p);
    EXPECT_EQ(w.node->Rotation(), q);
  }
}

TEST(GrounderTest, OffsetsTurnWithTheNode) {
  // Ground only in a narrow strip along +x; the one ray starts 1 ahead of the node.
  const Json strip = Json::array({Box("Strip", Vec3(1, -0.5f, 0), Vec3(0.4f, 1, 10))});
  for (const float yaw : {0.0f, 90.0f}) {
    ProbeWorld w(strip, {{"GroundCheckOffset", Offsets({Vec3(0, 0, 1)})}}, Vec3(0, 0.05f, -5), Vec3(0, yaw, 0));
    EXPECT_EQ(w.Grounded(), yaw == 90.0f) << "yaw " << yaw;
  }
}

TEST(GrounderTest, RaysStartStraightAboveTheNodeAtTheirOffsetTurnedByTheNodesWholeRotation) {
  // One ray; ground only in a strip 0.12 wide (along x) under where the ray must
  // start: the offset turned by the node's rotation (pitch, then yaw, as Euler
  // angles compose), added to the point straight above the node's origin.
  struct Case {
    const char* name;
    Vec3 rotation, offset;
  };
  const Case cases[] = {
      {"rolled, no offset: the start stays straight above", Vec3(0, 0, 30), Vec3(0)},
      {"pitched and turned: pitch applies before yaw", Vec3(30, 90, 0), Vec3(0, 0, 1)},
      {"pitched down the other way and turned back", Vec3(-40, -60, 0), Vec3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 turned = platform::Euler(c.rotation) * c.offset;
    // The node's height puts the ray's start 0.15 above the strip's top at 0.
    const float y = 0.15f - 0.2f - turned.y;
    const Json strip = Json::array({Box("Strip", Vec3(turned.x, -0.5f, turned.z), Vec3(0.12f, 1, 0.12f))});
    ProbeWorld w(strip, {{"GroundCheckOffset", Offsets({c.offset})}}, Vec3(0, y, 0), c.rotation);
    EXPECT_TRUE(w.Grounded());
    EXPECT_NEAR(w.node->Position().y, y + kEase * ((y + 0.0f) / 2 - y), 1e-4f) << "eased towards the strip's top";
  }
}

TEST(GrounderTest, AHalfCoveredSlopeStillSetsTheDirectionOfTheUpAxis) {
  // One ray lands on a slope of 20 degrees at (-0.5, -0.05), the other finds nothing.
  const Quat tilt = platform::Euler(0, 0, 20);
  const Vec3 normal = tilt * Vec3(0, 1, 0);
  const Vec3 onSurface(-0.5f, -0.05f, 0);
  const Json slope = Json::array({Box("Slope", onSurface - 0.5f * normal, Vec3(2, 1, 2), "Ground", Vec3(0, 0, 20))});
  const Json offsets = Offsets({Vec3(-0.5f, 0, 0), Vec3(30, 0, 0)});
  const float y = 0.02f;

  struct Case {
    float rotationSpeed;
    float angleLeft;  // degrees between the up axis and the slope's normal afterwards
  };
  // Blend fraction dt x RotationSpeed: all the way at 60, 5 % at 3.
  for (const Case c : {Case{60, 0}, Case{3, 20 * (1 - 3 * kDt)}}) {
    SCOPED_TRACE(c.rotationSpeed);
    ProbeWorld w(slope, {{"GroundCheckOffset", offsets}, {"HandleRotation", true}, {"RotationSpeed", c.rotationSpeed}},
                 Vec3(0, y, 0));
    EXPECT_TRUE(w.Grounded());
    EXPECT_NEAR(w.node->Position().y, y + ((y + onSurface.y + y) / 3 - y) * kEase, 1e-4f);
    EXPECT_NEAR(platform::AngleBetween(w.node->Up(), normal), c.angleLeft, 0.05f);
  }
}

}  // namespace

// With the rays layer of the debug drawing on, the probe draws each ray: to
// the ground it found (green), or its whole reach (yellow) where it found none.
TEST(GrounderTest, TheRaysLayerDrawsEachRayToItsHitOrOverItsWholeReach) {
  ProbeWorld w(Json::array({Floor()}), {{"GroundCheckOffset", Offsets({Vec3(0), Vec3(30, 0, 0)})}}, Vec3(1, 0.05f, 2));
  auto& draw = w.t.engine().GetService<platform::DebugDraw>();
  EXPECT_TRUE(w.Grounded());
  EXPECT_TRUE(draw.Segments().empty()) << "nothing is drawn while the layer is off";

  draw.SetLayer(platform::DebugLayer::Rays, true);
  const float topY = w.node->Position().y + 0.2f;  // before the probe eases the node
  EXPECT_TRUE(w.Grounded(0.2f, 0.1f));
  const auto& s = draw.Segments();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(s[0].from.y, topY, 1e-4f);
  EXPECT_NEAR(s[0].to.y, 0, 1e-4f) << "the ray under the node ends on the floor's top";
  EXPECT_EQ(s[0].color, platform::DebugDraw::kGreen);
  EXPECT_NEAR(s[1].from.x, 31, 1e-4f);
  EXPECT_NEAR(s[1].to.y, topY - 0.3f, 1e-4f) << "the ray past the floor's edge shows its whole reach";
  EXPECT_EQ(s[1].color, platform::DebugDraw::kYellow);

  w.t.Frames(1);
  EXPECT_TRUE(draw.Segments().empty()) << "a frame's rays are gone at the next frame";
}
