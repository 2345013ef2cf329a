// Where rectangles land: anchors, pivot and offsets inside a parent, node
// scales about the pivot, canvas scaling and the screen size from settings.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/content/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Checks where UI rectangles end up on the screen. ResolveRect is tested alone against a fixed
// parent, then ScreenRectOf is followed through a canvas, its scale factor and nested nodes, and
// finally UiInput is asked whether touches land where the widgets are drawn. Positions grow
// rightwards and downwards, and a rectangle is held as its top-left corner and its size. This
// helper compares both within a thousandth of a unit, which absorbs float rounding.
void ExpectRect(const ScreenRect& r, Vec2 min, Vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

// One row of the table: the UiRect fields to set and the rectangle they must give inside the
// parent used by the test. The first field names the row in failure output.
struct Placement {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Vec2 expectMin, expectSize;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.what; }

class Resolve : public ::testing::TestWithParam<Placement> {};

TEST_P(Resolve, InsideAParentAwayFromTheOrigin) {
  const Placement& p = GetParam();
  TestEngine t;
  auto& rect = t.engine().CreateObject("R").AddComponent<UiRect>();
  rect.anchorMin = p.anchorMin;
  rect.anchorMax = p.anchorMax;
  rect.pivot = p.pivot;
  rect.anchoredPosition = p.position;
  rect.size = p.size;
  // The parent starts at (100, 50) rather than at zero, so a result that forgets to add the
  // parent's corner fails in each row.
  ExpectRect(ResolveRect(rect, {{100, 50}, {1000, 500}}), p.expectMin, p.expectSize);
}

// The anchors pick a span of the parent, size is added to that span, and the pivot says which
// point of the result sits at the anchored position. For the centred row the anchor is (100 + 500,
// 50 + 250) = (600, 300), less half of 100x50 gives (550, 275). When stretched, the span is 1000
// wide and a size of -20 leaves 980, a margin of 10 on either side.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resolve,
    ::testing::Values(
        Placement{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {550, 275}, {100, 50}},
        Placement{"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 70}, {100, 50}},
        Placement{"bottom-right corner pulled in", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {990, 480},
                  {100, 50}},
        Placement{"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {110, 70}, {980, 460}},
        Placement{"bar along the bottom", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {100, 470}, {1000, 80}},
        Placement{"pivot off-centre moved", {.5f, .5f}, {.5f, .5f}, {0, 1}, {5, -5}, {40, 20}, {605, 275}, {40, 20}},
        Placement{"anchors spanning the left half", {0, 0}, {.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {500, 500}}));

TEST(UiLayout, ScaleGrowsTheObjectAndItsChildrenAboutThePivot) {
  TestEngine t;
  GameObject& canvas = t.engine().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = t.engine().CreateObject("Panel");
  panel.Node().SetParent(&canvas.Node(), false);
  auto& pr = panel.AddComponent<UiRect>();
  pr.size = {200, 100};  // centred on the 1280x720 screen: 540..740, 310..410
  pr.pivot = {0, 0};
  pr.anchoredPosition = {-100, -50};
  // The pivot is the panel's top-left corner, so scaling leaves (540, 310) in place while 200x100
  // becomes 400x50.
  panel.Node().SetLocalScale({2, 0.5f, 1});
  GameObject& child = t.engine().CreateObject("Child");
  child.Node().SetParent(&panel.Node(), false);
  auto& cr = child.AddComponent<UiRect>();
  cr.anchorMin = cr.anchorMax = cr.pivot = {1, 1};
  cr.size = {50, 20};  // bottom-right corner of the panel before scaling

  const Vec2 screen(1280, 720);
  ExpectRect(ScreenRectOf(panel, screen), {540, 310}, {400, 50});
  // Unscaled, the child starts (200 - 50, 100 - 20) = (150, 80) into the panel. The panel's scale
  // stretches both that offset and the child's own size, giving a corner at (840, 350) and a size
  // of 100x10.
  ExpectRect(ScreenRectOf(child, screen), {540 + 150 * 2, 310 + 80 * 0.5f}, {100, 10});
  // An object without a rectangle fills its parent; one under no canvas has no place.
  GameObject& filler = t.engine().CreateObject("Filler");
  filler.Node().SetParent(&panel.Node(), false);
  ExpectRect(ScreenRectOf(filler, screen), {540, 310}, {400, 50});
  GameObject& loose = t.engine().CreateObject("Loose");
  loose.AddComponent<UiRect>();
  // The result without a canvas is a default ScreenRect, which callers can compare against.
  EXPECT_EQ(ScreenRectOf(loose, screen), ScreenRect{});
}

TEST(UiLayout, CanvasScalesFromItsReferenceResolution) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // No engine is needed: the factor follows from the canvas's own fields and the screen size
  // passed in.
  Canvas canvas;
  canvas.referenceResolution = {1280, 720};
  // A match of 0 takes the width ratio and 1 the height ratio. In between they blend as powers,
  // not as a plain average: at 2560x720 the ratios are 2 and 1, and a match of 0.5 gives the
  // square root of 2 instead of 1.5.
  for (const Case& c : {Case{{2560, 1440}, 0, 2}, Case{{1280, 1440}, 0, 1}, Case{{1280, 1440}, 1, 2},
                        Case{{2560, 720}, 0.5f, 1.41421f}, Case{{640, 360}, 0.3f, 0.5f}}) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
  // A reference of zero would mean dividing by zero; the factor falls back to 1.
  canvas.referenceResolution = {0, 0};
  EXPECT_EQ(canvas.ScaleFactor({2560, 1440}), 1.0f);
}

TEST(UiLayout, ScaledCanvasMapsLayoutUnitsToPixels) {
  TestEngine t;
  GameObject& go = t.engine().CreateObject("Canvas");
  auto& canvas = go.AddComponent<Canvas>();
  canvas.referenceResolution = {1280, 720};
  GameObject& corner = t.engine().CreateObject("Corner");
  corner.Node().SetParent(&go.Node(), false);
  auto& r = corner.AddComponent<UiRect>();
  r.anchorMin = r.anchorMax = r.pivot = {1, 1};
  r.size = {100, 100};
  // The factor is 2, so 100 units cover 200 pixels and the corner starts at 2560 - 200 = 2360.
  ExpectRect(ScreenRectOf(corner, {2560, 1440}), {2360, 1240}, {200, 200});
}

// The player's HUD scale multiplies the canvas scaler: widgets grow about
// their anchors, and touches find them where they are drawn.
TEST(UiLayout, TheHudScaleGrowsWidgetsAboutTheirAnchorsAndTouchesFollow) {
  TestEngine t;
  GameObject& go = t.engine().CreateObject("Canvas");
  auto& canvas = go.AddComponent<Canvas>();
  canvas.referenceResolution = {1280, 720};
  auto place = [&](const char* name, Vec2 anchor, Vec2 position) -> GameObject& {
    GameObject& o = t.engine().CreateObject(name);
    o.Node().SetParent(&go.Node(), false);
    auto& r = o.AddComponent<UiRect>();
    // Using one point for both anchors and the pivot makes it the fixed point when the widget
    // grows.
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = position;
    r.size = {100, 50};
    return o;
  };
  GameObject& corner = place("Corner", {1, 1}, {-20, -10});
  corner.AddComponent<Image>();  // it catches touches
  GameObject& middle = place("Middle", {0.5f, 0.5f}, {0, 0});
  struct Case {
    float hudScale;
    Vec2 cornerMin, middleMin, size;
  };
  const Vec2 screen(2560, 1440);  // the canvas alone scales by 2
  // The offsets scale together with the sizes. At a HUD scale of 1.5 the total is 2 * 1.5 = 3, so
  // the corner's margin of 20 becomes 60 and its width of 100 becomes 300. At the cap of 4 the
  // total is 8, giving 160 and 800.
  const Case cases[] = {
      {1, {2560 - 40 - 200, 1440 - 20 - 100}, {1280 - 100, 720 - 50}, {200, 100}},
      {1.5f, {2560 - 60 - 300, 1440 - 30 - 150}, {1280 - 150, 720 - 75}, {300, 150}},
      {0.5f, {2560 - 20 - 100, 1440 - 10 - 50}, {1280 - 50, 720 - 25}, {100, 50}},
      {0, {2560 - 40 - 200, 1440 - 20 - 100}, {1280 - 100, 720 - 50}, {200, 100}},  // nonsense reads as 1
      {100, {2560 - 160 - 800, 1440 - 80 - 400}, {1280 - 400, 720 - 200}, {800, 400}},  // at most 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hudScale);
    ExpectRect(ScreenRectOf(corner, screen, c.hudScale), c.cornerMin, c.size);
    ExpectRect(ScreenRectOf(middle, screen, c.hudScale), c.middleMin, c.size);
  }
  ExpectRect(ScreenRectOf(corner, screen, std::nanf("")), cases[0].cornerMin, cases[0].size);

  auto& ui = t.engine().GetService<UiInput>();
  // UiInput keeps its own screen size and HUD scale; they must match the values given to
  // ScreenRectOf for the two to agree.
  ui.SetScreenSize(screen);
  ui.SetHudScale(1.5f);
  const ScreenRect drawn = ScreenRectOf(corner, screen, 1.5f);
  EXPECT_EQ(ui.HitTest(drawn.min + Vec2(5)).object, &corner) << "the grown part of the widget takes touches";
  // The probed point is (2205, 1265). Back at scale 1 the widget starts at (2320, 1320), so the
  // same point now misses it.
  ui.SetHudScale(1);
  EXPECT_NE(ui.HitTest(drawn.min + Vec2(5)).object, &corner);
}

TEST(UiLayout, ScreenSizeComesFromSettings) {
  {
    TestEngine t;
    t.engine().GetSettings().SetValue("ScreenWidth", "800");
    t.engine().GetSettings().SetValue("ScreenHeight", "600");
    EXPECT_EQ(t.engine().GetService<UiInput>().ScreenSize(), Vec2(800, 600));
  }
  {
    TestEngine t;
    // A value that is no number and one that is negative are both rejected, leaving the default
    // 1280x720.
    t.engine().GetSettings().SetValue("ScreenWidth", "wide");
    t.engine().GetSettings().SetValue("ScreenHeight", "-5");
    EXPECT_EQ(t.engine().GetService<UiInput>().ScreenSize(), Vec2(1280, 720));
  }
}

}  // namespace
