// Dropdown choices: always a valid index, reported on change, and picked by
// the player only while the dropdown responds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dropdown.h"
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

}  // namespace
