// Steady play with running tweens and touches on buttons allocates nothing:
// tween phases, completion calls, hit tests and clicks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

TEST(SteadyAllocation, TweensAndTouchesAllocateNothing) {
  testing_support::TestEngine t;
  std::string objects;
  for (int i = 0; i < 40; ++i) {
    if (i) objects += ",";
    const std::string n = std::to_string(i);
    // Each object: a yoyo for ever, a fade of its group, and a short tween
    // that restarts the fades by id whenever it ends.
    objects += R"({ "name": "O)" + n + R"(", "components": [ { "type": "CanvasGroup" }, { "type": "TweenAnimation",
      "fields": { "tweens": [
        { "id": "bob", "kind": "Move", "to": [0, 10, 0], "relative": true, "duration": 0.7, "loops": -1,
          "loopType": "Yoyo", "ease": "InOutSine" },
        { "id": "fade", "kind": "Fade", "from": 1, "to": 0, "duration": 0.3, "ignoreTimeScale": true },
        { "id": "tick", "kind": "Scale", "to": [2, 2, 2], "duration": 0.25, "loops": 2,
          "onComplete": [ { "target": "@/O)" + n + R"(#TweenAnimation", "call": "Restart", "arg": "fade" },
                          { "target": "@/O)" + n + R"(#TweenAnimation", "call": "Restart", "arg": "tick" } ] } ] } } ] })";
  }
  // A button that restarts a fade by id across the whole system when touched.
  objects += R"(, { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Again", "components": [ { "type": "Image" }, { "type": "Button", "fields": { "onClick": [
      { "target": "@/O0#TweenAnimation", "call": "RestartEverywhere", "arg": "fade" } ] } } ] } ] })";
  t.Load(R"({ "scene": "Alloc", "objects": [ )" + objects + " ] }");
  auto& ui = t.engine().GetService<platform::UiInput>();
  int clicks = 0;
  t.Object("Canvas/Again").GetComponent<platform::Button>()->onClick.AddListener([&clicks] { ++clicks; });
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      ui.QueueClick({640, 360});
      t.Frames(1);
    }
  };
  frames(60);
  testing_support::StartCountingAllocations();
  frames(300);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_EQ(clicks, 360);
  // The frames did the work: the ticks keep restarting and the bobbing goes on.
  auto& first = *t.Object("O0").GetComponent<platform::TweenAnimation>();
  EXPECT_TRUE(first.IsPlaying("tick"));
  EXPECT_TRUE(first.IsPlaying("bob"));
}

}  // namespace
