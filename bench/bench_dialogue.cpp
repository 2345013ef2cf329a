// A frame of the game-play hub with a conversation typing, headless: the
// sentence growing a character a frame, both labels laid out for drawing,
// the speaker's action, the conversation camera and the HUD fade.
#include <benchmark/benchmark.h>

#include <string>

#include "dialogue/DialogueManager.h"
#include "platform/ui/RichText.h"
#include "support/AllocationCounter.h"
#include "support/DialogueStage.h"
#include "support/Testing.h"

namespace {

void BM_DialogueTypingFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  t.Load(testing_support::DialogueStageScene());
  t.Frames(1);
  auto& talk = *t.Object("Talks/Guard Talk").GetComponent<dialogue::DialogueTrigger>();
  std::string sentence;
  while (sentence.size() < 240) sentence += "The bakery opens at <b>eight</b>, and the bread is warm. ";
  talk.dialogues.dialogue[0].sentences = sentence;
  auto& text = *t.Object("Dialogue Box/Text").GetComponent<platform::RichText>();
  auto& name = *t.Object("Dialogue Box/Name").GetComponent<platform::RichText>();
  talk.TriggerDialogue();
  for (int i = 0; i < 10; ++i) {
    t.Frames(1);
    (void)text.Layout();
    (void)name.Layout();
  }
  long frames = 0;
  long allocations = 0;
  int typed = 10;
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    // Only the frame is counted, not the benchmark's own bookkeeping.
    const long before = testing_support::AllocationsCounted();
    t.Frames(1);
    (void)text.Layout();
    (void)name.Layout();
    allocations += testing_support::AllocationsCounted() - before;
    ++frames;
    if (++typed == 230) {
      // Near the sentence's end the conversation starts over, outside the timing and the count.
      state.PauseTiming();
      talk.TriggerDialogue();
      t.Frames(10);
      typed = 10;
      state.ResumeTiming();
    }
  }
  testing_support::StopCountingAllocations();
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_DialogueTypingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
