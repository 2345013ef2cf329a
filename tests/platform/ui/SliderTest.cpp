// Slider values: kept inside the range, whole when asked, reported only when
// they change, and set by a touch along the bar.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "support/Testing.h"
#include "UiScenes.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Covers the slider's value rules and its handling of touches. A table sets a range and a value
// and reads back the clamped result; further tests count change reports, load an out-of-range
// value from scene content, and click at points along bars on a canvas. The value read back
// depends on the range as it stands at that moment, so the bounds may change after the value was
// set.
struct Clamp {
  float min, max;
  bool whole;
  float input, expect;
};

void PrintTo(const Clamp& c, std::ostream* os) {
  *os << c.input << " in " << c.min << ".." << c.max << (c.whole ? " whole" : "");
}

class SliderClamp : public ::testing::TestWithParam<Clamp> {};

TEST_P(SliderClamp, ValueStaysInRange) {
  const Clamp& c = GetParam();
  TestEngine t;
  auto& s = t.engine().CreateObject("S").AddComponent<Slider>();
  s.minValue = c.min;
  s.maxValue = c.max;
  s.wholeNumbers = c.whole;
  s.SetValue(c.input);
  EXPECT_FLOAT_EQ(s.Value(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(Clamp{0, 1, false, 0.45f, 0.45f}, Clamp{0, 1, false, 1.5f, 1},
                                           Clamp{0, 1, false, -2, 0}, Clamp{0, 10, true, 3.4f, 3},
                                           Clamp{0, 10, true, 3.5f, 4}, Clamp{0, 10, true, 12.7f, 10},
                                           Clamp{0.5f, 2.5f, true, 2.5f, 2}, Clamp{0.5f, 2.5f, true, 0.4f, 1},
                                           // A range given backwards still holds.
                                           Clamp{10, 0, false, 11, 10}, Clamp{10, 0, false, 5, 5},
                                           Clamp{0, 1, false, NAN, 0}));

TEST(Slider, ReportsOnlyRealChanges) {
  TestEngine t;
  auto& s = t.engine().CreateObject("S").AddComponent<Slider>();
  std::vector<float> seen;
  // The listener gets no argument and reads the slider back, so the new value must be in place
  // before the event is raised.
  s.onValueChanged.AddListener([&] { seen.push_back(s.Value()); });
  s.SetValue(0.5f);
  s.SetValue(0.5f);
  s.SetValue(7);   // clamps to 1
  s.SetValue(9);   // still 1: no report
  // The silent change still counts as the current value: the next call moves from 0.2 to 0.25 and
  // is reported.
  s.SetValueWithoutNotify(0.2f);
  s.SetNormalizedValue(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 0.25f}));
}

TEST(Slider, ContentValueOutsideTheRangeReadsClamped) {
  TestEngine t;
  t.Load(R"({ "scene": "S", "objects": [ { "name": "Bar", "components": [
    { "type": "Slider", "fields": { "minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 9.3 } } ] } ] })");
  auto& s = *t.Object("Bar").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(s.Value(), 5);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 1);
  // A bound is changed directly, with no call to SetValue, and the next read must already respect
  // it.
  s.maxValue = 3;
  EXPECT_FLOAT_EQ(s.Value(), 3);
}

TEST(Slider, TouchSetsTheValueAtThePointAlongTheBar) {
  TestEngine t;
  t.Load(R"({ "scene": "S", "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Volume", "components": [ )" + ui_test::At(100, 100, 400, 40) +
         R"(, { "type": "Slider", "fields": { "minValue": 0, "maxValue": 100 } } ] },
    { "name": "Reversed", "components": [ )" + ui_test::At(100, 200, 400, 40) +
         R"(, { "type": "Slider", "fields": { "maxValue": 100, "direction": "RightToLeft" } } ] },
    { "name": "Locked", "components": [ )" + ui_test::At(100, 300, 400, 40) +
         R"(, { "type": "Slider", "fields": { "maxValue": 100, "interactable": false } } ] } ] } ] })");
  auto& ui = t.engine().GetService<UiInput>();
  // The bar spans x 100 to 500, so a touch at 200 lies 100/400 = 0.25 along it and gives 25 of
  // 100.
  EXPECT_TRUE(ui.PointerClick({200, 120}).clicked);
  EXPECT_FLOAT_EQ(t.Object("Canvas/Volume").GetComponent<Slider>()->Value(), 25);
  // The same quarter of the way counts from the other end here: 1 - 0.25 gives 75.
  EXPECT_TRUE(ui.PointerClick({200, 220}).clicked);
  EXPECT_FLOAT_EQ(t.Object("Canvas/Reversed").GetComponent<Slider>()->Value(), 75);
  EXPECT_FALSE(ui.PointerClick({200, 320}).clicked);
  auto& locked = *t.Object("Canvas/Locked").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(locked.Value(), 0);
  // Code still moves a locked slider (a loading bar is never touched).
  locked.SetValue(40);
  EXPECT_FLOAT_EQ(locked.Value(), 40);
}

}  // namespace
