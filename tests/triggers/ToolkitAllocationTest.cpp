// The toolkit in steady play allocates nothing: after a warm-up, frames in a
// field of 200 volumes crossed by 20 moving bodies, with a countdown that
// restarts itself on a label, a node following a moving humanoid's bone and
// a button binding armed and clicked again and again, make no heap allocation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/RichText.h"
#include "support/AllocationCounter.h"
#include "support/DemoTypes.h"
#include "support/Testing.h"
#include "support/VolumeField.h"

namespace {

using namespace platform;

const char* kExtras = R"(,
  { "name": "Hub", "components": [ { "type": "GameManager" } ] },
  { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Timer", "components": [ { "type": "RichText" } ] },
      { "name": "Action", "components": [ { "type": "Button" } ] } ] },
  { "name": "Delay", "components": [ { "type": "DelayTriggerEvent", "fields": { "TimerText": "@/HUD/Timer#RichText",
      "Events": [ { "target": "@/Delay#DelayTriggerEvent", "call": "TriggerEvent", "arg": 1.5 } ] } },
      { "type": "EventTriggers", "fields": { "OnStartEvent": [
          { "target": "@/Delay#DelayTriggerEvent", "call": "TriggerEvent", "arg": 1.5 },
          { "target": "@/Prop#TransformPositionLerp", "call": "StartLerp", "arg": true } ] } } ] },
  { "name": "Hero", "components": [ { "type": "Animator", "fields": { "avatar": { "RightHand": "Hand" } } },
      { "type": "DemoShuttle", "fields": { "From": [0, 0, -10], "To": [30, 0, -10], "Speed": 2 } } ],
    "children": [ { "name": "Hand", "position": [0.3, 1.2, 0] } ] },
  { "name": "Prop", "components": [ { "type": "TransformPositionLerp", "fields": {
      "m_Animator": "@/Hero#Animator", "BoneToFollow": "RightHand" } } ] },
  { "name": "Binding", "components": [ { "type": "ButtonEventsAssign", "fields": { "Button": "@/HUD/Action#Button",
      "OnButtonClick": [ { "target": "@/Counter#DemoTicker", "call": "ResetTicks" } ] } } ] },
  { "name": "Invoker", "components": [ { "type": "ButtonInvoker", "fields": { "Button": "@/HUD/Action#Button" } } ] },
  { "name": "Presser", "components": [ { "type": "DemoTimer", "fields": { "Interval": 0.25, "OnTick": [
      { "target": "@/Binding#ButtonEventsAssign", "call": "AssignEvents" },
      { "target": "@/Invoker#ButtonInvoker", "call": "OnClickInvokeButtton" } ] } } ] })";

TEST(ToolkitAllocation, SteadyFramesOfVolumesCountdownsFollowersAndBindingsAllocateNothing) {
  testing_support::TestEngine t;
  t.Load(testing_support::VolumeField(200, 20, true, kExtras));
  std::vector<Transform*> bodies;
  for (int b = 0; b < 20; ++b) bodies.push_back(&t.Object("Body " + std::to_string(b)).Node());
  auto* presser = t.Object("Presser").GetComponent<testing_support::DemoTimer>();
  // Warm-up: every list, queue and pool reaches its size, and every carrier
  // has held a body (its list of children grows once).
  t.Seconds(60);
  const int pressedBefore = presser->Fired;
  std::vector<std::string> countdown;
  countdown.reserve(1000);
  int carried = 0;
  testing_support::StartCountingAllocations();
  for (int frame = 0; frame < 600; ++frame) {
    t.Frames(1);
    for (Transform* body : bodies) carried += body->Parent() != nullptr;
  }
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did the work: bodies were carried, the binding was pressed,
  // the countdown runs and the prop holds the moving hand.
  EXPECT_GT(carried, 0);
  EXPECT_GE(presser->Fired - pressedBefore, 39);
  EXPECT_FALSE(t.Object("HUD/Action").ActiveSelf());
  EXPECT_TRUE(t.Object("HUD/Timer").ActiveSelf());
  EXPECT_NEAR(glm::length(t.Object("Prop").Node().Position() - t.Object("Hero/Hand").Node().Position()), 0, 0.1f);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

}  // namespace
