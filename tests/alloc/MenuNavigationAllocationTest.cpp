// Moving the keyboard focus allocates nothing per frame: a held direction
// walking up and down the shipped settings screen, with the pause panel's
// game time stopped around it.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiNavigation.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

TEST(MenuNavigation, AHeldDirectionMovesTheFocusWithoutAllocating) {
  testing_support::TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow("Main Menu"), nullptr);
  t.Frames(2);
  ASSERT_TRUE(t.engine().GetService<platform::UiInput>().Touch(t.Object("Canvas/Settings")).clicked);
  auto& keys = t.engine().GetService<platform::Input>().Script();
  auto& navigation = t.engine().GetService<platform::UiNavigation>();
  // Warm-up: down to the bottom and back up once.
  for (float way : {-1.0f, 1.0f}) {
    keys.SetAxis("Vertical", way);
    t.Frames(120);
  }
  int moves = 0;
  platform::Selectable* last = navigation.Focused();
  testing_support::StartCountingAllocations();
  for (float way : {-1.0f, 1.0f, -1.0f}) {
    keys.SetAxis("Vertical", way);
    for (int f = 0; f < 90; ++f) {
      t.Frames(1);
      if (navigation.Focused() != last) ++moves, last = navigation.Focused();
    }
  }
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  keys.SetAxis("Vertical", 0);
  EXPECT_GT(moves, 20) << "the focus did walk the rows";
}

}  // namespace
