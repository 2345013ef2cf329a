// Scene_Index marks its scene's start under its own key, which the
// environment loader never reads.
#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "support/Testing.h"

namespace {

TEST(Scene_Index, WritesZeroUnderItsOwnKeyOnItsFirstFrameOnly) {
  testing_support::TestEngine t;
  platform::prefs::SetInt("Environmentindex", 7);
  platform::prefs::SetInt("EnironmentIndex", 1);
  t.Load(R"({ "scene": "Menu", "objects": [ { "name": "Index", "components": [ { "type": "Scene_Index" } ] } ] })");
  EXPECT_EQ(platform::prefs::GetInt("Environmentindex"), 7);  // not at creation
  t.Frames(1);
  EXPECT_EQ(platform::prefs::GetInt("Environmentindex"), 0);
  EXPECT_EQ(platform::prefs::GetInt("EnironmentIndex"), 1);  // the environment loader's choice is untouched
}

}  // namespace
