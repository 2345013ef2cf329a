// A conversation typing allocates nothing per frame: the sentence growing a
// character a frame in its label, the label laid out for drawing each frame,
// the speaker's action and camera, the box's tween and the HUD fade.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/DialogueManager.h"
#include "platform/ui/RichText.h"
#include "support/AllocationCounter.h"
#include "support/DialogueStage.h"
#include "support/Testing.h"

namespace {

TEST(SteadyDialogue, TypingASentenceAllocatesNothingPerFrame) {
  testing_support::TestEngine t;
  t.Load(testing_support::DialogueStageScene());
  t.Frames(1);
  auto& talk = *t.Object("Talks/Guard Talk").GetComponent<dialogue::DialogueTrigger>();
  std::string sentence;
  while (sentence.size() < 300) sentence += "The bakery opens at <b>eight</b>, and the bread is warm. ";
  talk.dialogues.dialogue[0].sentences = sentence;
  auto& text = *t.Object("Dialogue Box/Text").GetComponent<platform::RichText>();
  auto& name = *t.Object("Dialogue Box/Name").GetComponent<platform::RichText>();
  talk.TriggerDialogue();
  // The drawing lays both labels out every frame.
  const auto frame = [&] {
    t.Frames(1);
    (void)text.Layout();
    (void)name.Layout();
  };
  for (int i = 0; i < 10; ++i) frame();
  testing_support::StartCountingAllocations();
  for (int i = 0; i < 240; ++i) frame();
  const long allocations = testing_support::StopCountingAllocations();
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(text.text.size(), 251u) << "still typing all along";
}

}  // namespace
