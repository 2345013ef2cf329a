// The tween system across components: restart by id everywhere versus on
// one component, and completing every tween that moves a node.
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Two panels with "Positive" tweens, one with a "Negative" tween too, and a
// director whose tweens move Panel A from afar.
const char* kPanels = R"({ "scene": "Panels", "objects": [
  { "name": "Log", "components": [ { "type": "Text" } ] },
  { "name": "Panel A", "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
      { "id": "Positive", "kind": "Move", "from": [0], "to": [100], "duration": 1, "ease": "Linear", "autoplay": false },
      { "id": "Negative", "kind": "Scale", "from": [1, 1, 1], "to": [0, 0, 0], "duration": 1, "autoplay": false }
  ] } } ] },
  { "name": "Panel B", "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
      { "id": "Positive", "kind": "Move", "from": [0], "to": [100], "duration": 1, "ease": "Linear", "autoplay": false }
  ] } } ] },
  { "name": "Director", "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
      { "id": "open", "kind": "Rotate", "target": "@/Panel A", "to": [0, 90, 0], "duration": 2,
        "onComplete": [ { "target": "@/Log#Text", "call": "SetText", "arg": "opened" } ] },
      { "id": "other", "kind": "Move", "from": [0], "to": [5], "duration": 2 }
  ] } } ] },
  { "name": "Sleeper", "active": false, "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
      { "id": "Positive", "kind": "Move", "from": [0], "to": [100], "duration": 1, "autoplay": false }
  ] } } ] } ] })";

// SetUp loads kPanels afresh before each test, so no test sees another's positions or playing
// tweens. Of dereferences the component it looks up, so its path must name an object that has a
// TweenAnimation.
struct SystemFixture : ::testing::Test {
  TestEngine t;
  void SetUp() override { t.Load(kPanels); }
  float X(const char* path) { return t.Object(path).Node().LocalPosition().x; }
  TweenAnimation& Of(const char* path) { return *t.Object(path).GetComponent<TweenAnimation>(); }
};

TEST_F(SystemFixture, RestartByIdOnOneComponentLeavesTheOthers) {
  EXPECT_EQ(Of("Panel A").Restart("Positive"), 1);
  // Half of a 1 s linear move from 0 to 100 puts Panel A at 50. Panel B has a tween of the same id
  // and must stay at 0, which shows that the call is limited to one component.
  t.Seconds(0.5, 0.1);
  EXPECT_NEAR(X("Panel A"), 50, 1e-3f);
  EXPECT_FLOAT_EQ(X("Panel B"), 0);
  EXPECT_FALSE(Of("Panel A").IsPlaying("Negative"));
}

TEST_F(SystemFixture, RestartOnAnObjectCoversEachOfItsTweenComponents) {
  // Tweens kept one per component, all on the panel's object.
  auto& second = t.Object("Panel B").AddComponent<TweenAnimation>();
  Tween grow;
  grow.id = "Positive";
  grow.kind = TweenKind::Scale;
  grow.to = {{3, 3, 3, 0}, 3};
  grow.autoplay = false;
  // The vector takes a copy, so grow is filled in completely before this line.
  second.tweens.push_back(grow);
  // The 2 is the Move from the scene plus the Scale just added. Panel A has the same id but is
  // another object, so it is neither counted nor started.
  EXPECT_EQ(Tweens::Restart(t.Object("Panel B"), "Positive"), 2);
  EXPECT_TRUE(second.IsPlaying("Positive"));
  EXPECT_TRUE(Of("Panel B").IsPlaying("Positive"));
  EXPECT_FALSE(Of("Panel A").IsPlaying("Positive"));
}

TEST_F(SystemFixture, RestartByIdReachesEveryCreatedComponent) {
  EXPECT_EQ(Tweens::Restart("Positive"), 2);  // the never-activated sleeper has not joined
  EXPECT_TRUE(Tweens::IsPlaying("Positive"));
  t.Seconds(0.5, 0.1);
  EXPECT_NEAR(X("Panel A"), 50, 1e-3f);
  EXPECT_NEAR(X("Panel B"), 50, 1e-3f);
  EXPECT_FALSE(Of("Panel A").IsPlaying("Negative"));
  // Restarting again mid-way starts both over.
  Tweens::Restart("Positive");
  // 0.2 s after the second restart the panels stand at 20. Had the tweens carried on from 50, they
  // would be at 70.
  t.Seconds(0.2, 0.1);
  EXPECT_NEAR(X("Panel A"), 20, 1e-3f);
  EXPECT_NEAR(X("Panel B"), 20, 1e-3f);
  // Pause returns how many tweens it paused, and a paused tween no longer counts as playing.
  EXPECT_EQ(Tweens::Pause("Positive"), 2);
  EXPECT_FALSE(Tweens::IsPlaying("Positive"));
}

TEST_F(SystemFixture, CompleteANodeFinishesTweensOfAnyComponentThatMoveIt) {
  Of("Panel A").Restart("Positive");
  t.Seconds(0.5, 0.1);
  // The two are Panel A's own "Positive" and the Director's "open", which targets Panel A. What
  // counts is the node a tween moves, not the object that holds it.
  EXPECT_EQ(Tweens::Complete(t.Object("Panel A").Node()), 2);
  EXPECT_FLOAT_EQ(X("Panel A"), 100);
  EXPECT_NEAR(t.Object("Panel A").Node().LocalEulerAngles().y, 90, 1e-3f);
  // Completing early still runs the tween's onComplete calls, here the SetText on Log.
  EXPECT_EQ(t.Object("Log").GetComponent<Text>()->text, "opened");
  // Tweens moving other nodes, and tweens not under way, are left alone.
  EXPECT_TRUE(Of("Director").IsPlaying("other"));
  EXPECT_FALSE(Of("Panel A").IsPlaying("Negative"));
  EXPECT_EQ(t.Object("Panel A").Node().LocalScale(), Vec3(1));
  // Both tweens ended in the first call, so a repeat finds nothing under way and returns 0.
  EXPECT_EQ(Tweens::Complete(t.Object("Panel A").Node()), 0);
}

// Count goes by components, not tweens: Panel A, Panel B and Director make 3. The inactive Sleeper
// joins when it is first activated, and DestroyImmediate takes Panel B out at once, without
// waiting for a frame. The final restart therefore reaches Panel A and Sleeper, and the frames
// after it run the system without the destroyed component.
TEST_F(SystemFixture, DestroyedComponentsLeaveTheSystem) {
  auto& system = t.engine().GetService<TweenSystem>();
  EXPECT_EQ(system.Count(), 3u);
  t.Object("Sleeper").SetActive(true);
  EXPECT_EQ(system.Count(), 4u);
  DestroyImmediate(t.Object("Panel B"));
  EXPECT_EQ(system.Count(), 3u);
  EXPECT_EQ(Tweens::Restart("Positive"), 2);
  t.Frames(3);
}

}  // namespace
