// Event lists that call themselves, directly or through others, stop at a
// fixed depth with one logged error naming the list, and the game goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

std::string Refused(const std::string& list) {
  return "Event list " + list + " would nest more than 32 lists deep: the call is refused";
}

struct Loop {
  const char* name;
  std::string objects;
  // Starts the loop once.
  void (*start)(TestEngine&);
  std::string error;
};

void ClickA(TestEngine& t) { t.Object("A").GetComponent<Button>()->Click(); }

std::string ButtonCalling(const std::string& name, const std::string& calls) {
  return R"({ "name": ")" + name + R"(", "components": [ { "type": "Button", "fields": { "onClick": [ )" + calls +
         " ] } } ] }";
}

const std::string kClickA = R"({ "target": "@/A#Button", "call": "Click" })";
const std::string kClickB = R"({ "target": "@/B#Button", "call": "Click" })";

TEST(EventListNesting, ListsThatCallThemselvesAreRefusedAtTheDepthLimit) {
  const std::vector<Loop> loops = {
      {"a button whose click clicks itself", ButtonCalling("A", kClickA), ClickA,
       Refused("Button.onClick on A")},
      // A is at the odd depths, so the 33rd list is A's again.
      {"two buttons clicking each other", ButtonCalling("A", kClickB) + ", " + ButtonCalling("B", kClickA), ClickA,
       Refused("Button.onClick on A")},
      {"a tween whose completion restarts and completes itself",
       R"({ "name": "A", "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
          { "id": "t", "kind": "Move", "to": [1], "duration": 10, "onComplete": [
            { "target": "@/A#TweenAnimation", "call": "Restart", "arg": "t" },
            { "target": "@/A#TweenAnimation", "call": "Complete", "arg": "t" } ] } ] } } ] })",
       [](TestEngine& t) {
         auto& tweens = *t.Object("A").GetComponent<TweenAnimation>();
         tweens.Restart("t");
         tweens.Complete("t");
       },
       Refused("TweenAnimation.tweens/0/onComplete on A")},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.name);
    TestEngine t;
    t.Load(R"({ "scene": "Loops", "objects": [ )" + loop.objects + " ] }");
    t.Frames(1);
    t.log().Clear();
    loop.start(t);
    EXPECT_EQ(t.log().Texts(LogLevel::Error), std::vector<std::string>{loop.error});
    // Nothing is left half-unwound: the next start is refused the same way, once.
    t.Frames(2);
    loop.start(t);
    EXPECT_EQ(t.log().Texts(LogLevel::Error), (std::vector<std::string>{loop.error, loop.error}));
  }
}

TEST(EventListNesting, ExactlyThirtyTwoListsRunNested) {
  TestEngine t;
  EventList list;
  int depth = 0;
  list.AddListener([&] {
    ++depth;
    list.Invoke();
  });
  list.Invoke();
  EXPECT_EQ(depth, 32);
  EXPECT_EQ(t.log().Texts(LogLevel::Error), std::vector<std::string>{Refused("(unnamed)")});
}

// A list that calls itself twice does not fan out into 2^32 calls: the
// refusal unwinds the nested lists, and only the outermost goes on to its
// second entry, which is refused once more.
TEST(EventListNesting, ARefusalUnwindsToTheOutermostList) {
  TestEngine t;
  t.Load(R"({ "scene": "Loops", "objects": [ )" + ButtonCalling("A", kClickA + ", " + kClickA) + R"(,
    { "name": "Probe", "components": [ { "type": "Button", "fields": { "onClick": [
      { "target": "@/A#Button", "call": "Click" }, { "target": "@/Probe", "call": "SetActive", "arg": false } ] } } ] } ] })");
  int clicks = 0;
  t.Object("A").GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  t.log().Clear();
  t.Object("A").GetComponent<Button>()->Click();
  EXPECT_EQ(t.log().Texts(LogLevel::Error).size(), 2u);
  // Only the outermost list reached its listeners.
  EXPECT_EQ(clicks, 1);

  // Started from another list, the loop is unwound up to that list, which runs its next entry.
  t.log().Clear();
  clicks = 0;
  t.Object("Probe").GetComponent<Button>()->Click();
  EXPECT_EQ(t.log().Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(t.Object("Probe").ActiveSelf());
}

}  // namespace
