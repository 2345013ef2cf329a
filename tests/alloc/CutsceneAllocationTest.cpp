// A cutscene allocates nothing per frame: the shipped "Stage" in the middle
// of its cutscene, across clip changes, a camera blend and the follower's
// walk, and while the conversation after it types, makes no heap allocation.
#include <gtest/gtest.h>

#include "cutscenes/TimelineManager.h"
#include "dialogue/DialogueManager.h"
#include "platform/ui/RichText.h"
#include "platform/scene/SceneManager.h"
#include "platform/timeline/Director.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

TEST(CutsceneAllocation, FiveSecondsOfTheStageCutsceneAllocateNothing) {
  testing_support::TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow("Stage"), nullptr);
  const auto* director = t.Object("Cutscene").GetComponent<platform::Director>();
  for (int frame = 0; frame < 600 && director->Time() < 2.5; ++frame) t.Frames(1);
  ASSERT_TRUE(cutscenes::TimelineManager::Instance()->IsTimelinePlaying);
  testing_support::StartCountingAllocations();
  t.Seconds(5);  // 2.5 s to 7.5 s: the wave ends, the shots blend, Mira points, the talk begins
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_TRUE(cutscenes::TimelineManager::Instance()->IsTimelinePlaying);
  EXPECT_NEAR(director->Time(), 7.5, 0.05);
}

TEST(CutsceneAllocation, TheConversationAfterTheCutsceneTypesWithoutAllocating) {
  testing_support::TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow("Stage"), nullptr);
  for (int frame = 0; frame < 1200 && !dialogue::DialogueManager::Instance()->isDialoging; ++frame) t.Frames(1);
  ASSERT_TRUE(dialogue::DialogueManager::Instance()->isDialoging);
  t.Frames(5);
  testing_support::StartCountingAllocations();
  t.Frames(50);  // the first sentence still typing, the blend into Mira's camera going on
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_EQ(t.Object("HUD/Dialogue Box/Text").GetComponent<platform::RichText>()->text.size(), 56u);
}

}  // namespace
