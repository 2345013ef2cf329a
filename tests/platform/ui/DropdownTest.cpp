// Dropdown choices: always a valid index, reported on change, and picked by
// the player only while the dropdown responds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "UiScenes.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct DropdownFixture : ::testing::Test {
  TestEngine t;
  Dropdown* d = nullptr;
  std::vector<int> seen;
  void SetUp() override {
    t.Load(R"({ "scene": "D", "objects": [ { "name": "Ads", "components": [
      { "type": "Dropdown", "fields": { "options": ["None", "Interstitial", "Banner"], "value": 7 } } ] } ] })");
    d = t.Object("Ads").GetComponent<Dropdown>();
    d->onValueChanged.AddListener([this] { seen.push_back(d->Value()); });
  }
};

TEST_F(DropdownFixture, IndexStaysValidAndChangesAreReported) {
  EXPECT_EQ(d->Value(), 2);  // 7 from content reads as the last option
  EXPECT_EQ(d->CaptionText(), "Banner");
  d->SetValue(2);
  d->SetValue(-4);
  d->SetValue(1);
  d->SetValueWithoutNotify(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  d->options.clear();
  EXPECT_EQ(d->Value(), 0);
  EXPECT_EQ(d->CaptionText(), "");
}

TEST_F(DropdownFixture, AListenerMaySetTheChoiceBack) {
  // An option that acts once and returns the dropdown to its first entry.
  d->onValueChanged.AddListener([this] {
    if (d->Value() == 1) d->SetValue(0);
  });
  d->SetValue(1);
  EXPECT_EQ(d->Value(), 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST_F(DropdownFixture, PlayerChoicesNeedAResponsiveDropdown) {
  EXPECT_TRUE(d->Click());
  EXPECT_TRUE(d->IsExpanded());
  EXPECT_TRUE(d->Choose(1));
  EXPECT_FALSE(d->IsExpanded());
  d->interactable = false;
  EXPECT_FALSE(d->Choose(0));
  EXPECT_FALSE(d->Click());
  EXPECT_EQ(d->Value(), 1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(DropdownList, ATouchOnAnOpenListsRowChoosesItAndATouchBesideClosesIt) {
  TestEngine t;
  // The list of "Quality" opens over the button "Under": its rows are 40 px
  // high from y 140, so row 1 covers the button.
  t.Load(R"({ "scene": "D", "objects": [ { "name": "Log", "components": [ { "type": "Text" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Quality", "components": [ )" + ui_test::At(100, 100, 300, 40) +
         R"(, { "type": "Dropdown", "fields": { "options": ["Low", "Medium", "High"] } } ] },
    { "name": "Under", "components": [ )" + ui_test::At(100, 180, 300, 40) + ", " + ui_test::LoggingButton("Under") +
         R"( ] } ] } ] })");
  auto& ui = t.engine().GetService<UiInput>();
  auto& d = *t.Object("Canvas/Quality").GetComponent<Dropdown>();
  const std::string& log = t.Object("Log").GetComponent<Text>()->text;

  EXPECT_TRUE(ui.PointerClick({200, 120}).clicked);
  ASSERT_TRUE(d.IsExpanded());
  const PointerHit row = ui.PointerClick({200, 195});
  EXPECT_TRUE(row.clicked);
  EXPECT_EQ(row.widget, &d);
  EXPECT_EQ(d.Value(), 1);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(log, "");  // the open list shielded the button under it

  // Open again; a touch on the dropdown itself closes it, one beside the list closes it and goes no further.
  ui.PointerClick({200, 120});
  ui.PointerClick({200, 120});
  EXPECT_FALSE(d.IsExpanded());
  ui.PointerClick({200, 120});
  EXPECT_FALSE(ui.PointerClick({200, 195 + 200}).clicked);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.Value(), 1);
  // Closed, the button under it takes touches again; the last row (y 220..260) is not the button.
  EXPECT_TRUE(ui.PointerClick({200, 195}).clicked);
  EXPECT_EQ(log, "Under");

  // A locked dropdown's open list chooses nothing.
  ui.PointerClick({200, 120});
  d.interactable = false;
  EXPECT_FALSE(ui.PointerClick({200, 235}).clicked);
  EXPECT_EQ(d.Value(), 1);
}

}  // namespace
