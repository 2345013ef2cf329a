// The debug drawing that components use for gizmos: each shape's segments,
// the layers that let calls through, and a frame's gizmos gone at the next.
#include <gtest/gtest.h>

#include "platform/render/DebugDraw.h"
#include "support/Testing.h"

using namespace platform;

namespace {

// The static drawing calls reach the DebugDraw of the running engine. Draw() goes through
// GetService, which makes that service if it is not there yet, so a test about its absence must
// use FindService and leave Draw() alone.
struct Gizmos : ::testing::Test {
  testing_support::TestEngine t;
  void SetUp() override { t.Load(R"({"scene": "Empty", "objects": []})"); }
  DebugDraw& Draw() { return t.engine().GetService<DebugDraw>(); }
};

}  // namespace

TEST_F(Gizmos, WithoutAnyoneLookingACallDrawsNothingAndMakesNoDrawing) {
  DebugDraw::Line(Vec3(0), Vec3(1), DebugDraw::kRed);
  DebugDraw::WireSphere(Vec3(0), 1, DebugDraw::kRed);
  EXPECT_FALSE(DebugDraw::Wants(DebugLayer::Gizmos));
  EXPECT_EQ(t.engine().FindService<DebugDraw>(), nullptr) << "a headless run never holds gizmo buffers";
}

TEST_F(Gizmos, OnlyTheLayersSwitchedOnAreKept) {
  Draw().SetLayer(DebugLayer::Navigation, true);
  DebugDraw::Line(Vec3(0), Vec3(1), DebugDraw::kRed, DebugLayer::Gizmos);
  DebugDraw::Line(Vec3(0), Vec3(2), DebugDraw::kBlue, DebugLayer::Navigation);
  DebugDraw::Ray(Vec3(0), Vec3(0, 0, 0), 3, DebugDraw::kBlue, DebugLayer::Navigation);  // no direction: nothing
  // One call of three is kept: the first is on a layer that is off, and the last has no direction
  // to normalise.
  ASSERT_EQ(Draw().Segments().size(), 1u);
  EXPECT_EQ(Draw().Segments()[0].to, Vec3(2));
  EXPECT_TRUE(DebugDraw::Wants(DebugLayer::Navigation));
  EXPECT_FALSE(DebugDraw::Wants(DebugLayer::Rays));
}

TEST_F(Gizmos, ShapesLandWhereTheySay) {
  Draw().SetLayer(DebugLayer::Gizmos, true);
  DebugDraw::Ray(Vec3(1, 2, 3), Vec3(0, 0, 10), 2, DebugDraw::kGreen);
  ASSERT_EQ(Draw().Segments().size(), 1u);
  // The direction is cut to unit length first, so z ends at 3 + 2 * 1 = 5 and not at 23.
  EXPECT_EQ(Draw().Segments()[0].to, Vec3(1, 2, 5)) << "the direction's length does not matter";

  t.Frames(1);
  ASSERT_TRUE(Draw().Segments().empty()) << "the frame's gizmos are gone at the next frame";
  // A box turned a quarter about y: its x extent becomes a z extent.
  DebugDraw::WireBox(Vec3(10, 0, 0), Vec3(2, 4, 6), AngleAxis(90, Vec3(0, 1, 0)), DebugDraw::kYellow);
  ASSERT_EQ(Draw().Segments().size(), 12u);
  // Both start far beyond the box on the wrong side, so the first segment replaces them.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const DebugSegment& s : Draw().Segments()) {
    lo = glm::min(lo, glm::min(s.from, s.to));
    hi = glm::max(hi, glm::max(s.from, s.to));
    EXPECT_EQ(s.color, DebugDraw::kYellow);
  }
  // Half of the z size 6 now lies along x, giving 10 - 3 = 7 and 10 + 3 = 13. Half of the x size 2
  // lies along z, giving 1, and y keeps half of 4.
  EXPECT_NEAR(lo.x, 7, 1e-4f);
  EXPECT_NEAR(hi.x, 13, 1e-4f);
  EXPECT_NEAR(hi.y, 2, 1e-4f);
  EXPECT_NEAR(hi.z, 1, 1e-4f);

  t.Frames(1);
  DebugDraw::WireSphere(Vec3(0, 5, 0), 2, DebugDraw::kCyan);
  // That is 24 segments a ring; the frame just run has cleared the box's 12.
  ASSERT_EQ(Draw().Segments().size(), 72u) << "three rings";
  for (const DebugSegment& s : Draw().Segments())
    EXPECT_NEAR(glm::length(s.from - Vec3(0, 5, 0)), 2, 1e-4f);
}
