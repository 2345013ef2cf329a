// Gizmos of scene-authoring objects: drawn through the debug drawing only
// while its gizmo layer is on, outlining the object's colliders or marking
// its node.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/DebugDraw.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

const char* kScene = R"({ "scene": "Gizmos", "objects": [
  { "name": "Volume", "position": [2, 0, 0], "scale": [2, 1, 1], "components": [
      { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [1, 2, 3] } }, { "type": "GizmoVisualizer" } ] },
  { "name": "Mark", "position": [0, 0, 5], "components": [ { "type": "GizmoVisualizer" } ] },
  { "name": "Switched Off", "position": [0, 0, -5], "components": [
      { "type": "SphereCollider", "enabled": false }, { "type": "GizmoVisualizer" } ] } ] })";

bool Has(const std::vector<DebugSegment>& segments, Vec3 point, Vec4 color) {
  return std::any_of(segments.begin(), segments.end(), [&](const DebugSegment& s) {
    return s.color == color && (glm::length(s.from - point) < 1e-4f || glm::length(s.to - point) < 1e-4f);
  });
}
long Count(const std::vector<DebugSegment>& segments, Vec4 color) {
  return std::count_if(segments.begin(), segments.end(), [&](const DebugSegment& s) { return s.color == color; });
}

TEST(GizmoVisualizer, OutlinesTheCollidersOrMarksTheNodeOnlyWhileTheGizmoLayerIsOn) {
  TestEngine t;
  t.Load(kScene);
  DebugDraw& drawing = t.engine().GetService<DebugDraw>();
  t.Frames(1);
  EXPECT_TRUE(drawing.Segments().empty());  // every layer is off headless
  drawing.SetLayer(DebugLayer::Gizmos, true);
  t.Frames(1);
  const auto& segments = drawing.Segments();
  // The trigger box: twelve yellow edges through its scaled corners.
  EXPECT_EQ(Count(segments, DebugDraw::kYellow), 12);
  EXPECT_TRUE(Has(segments, Vec3(2 + 1, 1, 1.5f), DebugDraw::kYellow));
  EXPECT_TRUE(Has(segments, Vec3(2 - 1, -1, -1.5f), DebugDraw::kYellow));
  // The two objects without an enabled collider: a cyan sphere and a forward ray each.
  EXPECT_TRUE(Has(segments, Vec3(0, 0, 5.75f), DebugDraw::kCyan));
  EXPECT_TRUE(Has(segments, Vec3(0, 0, -4.25f), DebugDraw::kCyan));
  EXPECT_EQ(Count(segments, DebugDraw::kGreen), 0);
  drawing.SetLayer(DebugLayer::Gizmos, false);
  t.Frames(1);
  EXPECT_TRUE(drawing.Segments().empty());
}

}  // namespace
