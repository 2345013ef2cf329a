// The order of moments over an object's life, routines and references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/routine/Routine.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Points at the running test's own vector between SetUp and TearDown, and is null otherwise.
// Components can then record moments without knowing the fixture, and Trace drops what arrives
// while no test is listening.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

// The label is read when a moment fires, not when the component is added. Tests that check the
// created moment therefore add the component to an inactive object and set the label before
// activating it.
class Tracer : public Behaviour {
 public:
  std::string label = "t";
  bool deactivateSelfOnCreate = false;
  bool destroySelfOnCreate = false;
  void OnCreated() override {
    Trace(label + ".created");
    if (deactivateSelfOnCreate) Owner().SetActive(false);
    // This comes last because the component goes with its owner: no member may be touched after
    // the call. The trace entry above is already written by then.
    if (destroySelfOnCreate) DestroyImmediate(Owner());
  }
  void OnEnabled() override { Trace(label + ".enabled"); }
  void OnFirstFrame() override { Trace(label + ".first"); }
  void OnFrame() override { Trace(label + ".frame"); }
  void OnLateFrame() override { Trace(label + ".late"); }
  void OnDisabled() override { Trace(label + ".disabled"); }
  void OnDestroyed() override { Trace(label + ".destroyed"); }
};

class Waiter : public Behaviour {
 public:
  int fired = 0;
  // The delay is a by-value parameter, so the suspended routine keeps its own copy. The counter
  // belongs to the component, which must still exist when the routine resumes.
  Routine WaitThenFire(float s) {
    co_await Seconds{s};
    ++fired;
  }
  Routine Loop() {
    // The loop has no exit of its own, so it runs until the engine ends the routine.
    for (;;) {
      co_await NextFrame{};
      ++fired;
    }
  }
};

// Traces its frame moments and, from a routine, each resumption.
class RoutineTracer : public Tracer {
 public:
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame{};
      Trace(label + ".routine");
    }
  }
  Routine AfterNoTime() {
    // A wait of zero still suspends; the line after it runs when routines are next resumed, not
    // inside StartRoutine.
    co_await Seconds{0};
    Trace(label + ".seconds");
  }
};

struct ObjectLife : ::testing::Test {
  std::vector<std::string> trace;
  // Declared after the trace, so the engine is destroyed before the vector. TearDown has cleared
  // the pointer by then, and moments fired during the engine's shutdown are not recorded.
  TestEngine t;
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  GameObject& Make(const std::string& name, bool active = true) {
    return t.engine().CreateObject(name, active);
  }
};

TEST_F(ObjectLife, MomentsRunInTheDocumentedOrder) {
  // Starting inactive holds back the created moment until SetActive, by which time the label is
  // set.
  GameObject& go = Make("A", false);
  auto& a = go.AddComponent<Tracer>();
  a.label = "a";
  go.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.created", "a.enabled"}));
  trace.clear();
  t.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.first", "a.frame", "a.late"}));
  trace.clear();
  go.SetActive(false);
  go.SetActive(true);
  t.Frames(1);
  // Re-enabled: no second first-frame moment, frame moments from the next frame on.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.disabled", "a.enabled", "a.frame", "a.late"}));
  trace.clear();
  // Destroy only marks the object. It still gets its frame and late-frame moments in the next
  // frame, and is disabled and destroyed at that frame's end; until then references to it stay
  // valid.
  Destroy(go);
  EXPECT_TRUE(trace.empty());
  Ref<GameObject> ref(&go);
  EXPECT_TRUE(ref);
  t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.frame", "a.late", "a.disabled", "a.destroyed"}));
}

TEST_F(ObjectLife, RoutinesResumeAfterEveryFrameMomentAndBeforeTheLateFrame) {
  auto& a = Make("A").AddComponent<RoutineTracer>();
  a.label = "a";
  auto& b = Make("B").AddComponent<Tracer>();
  b.label = "b";
  // Uses up the first-frame moments so that they don't appear in the trace compared below.
  t.Frames(1);
  a.StartRoutine(a.EveryFrame());
  a.StartRoutine(a.AfterNoTime());
  trace.clear();
  t.Frames(1);
  // b's frame moment comes before a's routines although a is first in order.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.frame", "b.frame", "a.routine", "a.seconds", "a.late", "b.late"}));
}

TEST_F(ObjectLife, DeactivatingInCreatedDefersTheRestOfTheObject) {
  GameObject& go = Make("A", false);
  auto& a = go.AddComponent<Tracer>();
  a.label = "a";
  a.deactivateSelfOnCreate = true;
  go.AddComponent<Tracer>().label = "b";
  go.SetActive(true);
  // With a deactivated inside its own created moment, a is not enabled and b is not even created.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.created"}));
  trace.clear();
  a.deactivateSelfOnCreate = false;
  go.SetActive(true);
  // The second activation picks up where the first stopped: a is not created again, and b gets its
  // created moment only after a has been enabled.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.enabled", "b.created", "b.enabled"}));
}

// A duplicate single instance removes its object at once when created: the
// activation stops there, its other components and children are never created
// (under the sanitizers, nothing of the freed object is touched).
TEST_F(ObjectLife, DestroyingItsObjectInCreatedEndsTheActivation) {
  GameObject& go = Make("A", false);
  auto& a = go.AddComponent<Tracer>();
  a.label = "a";
  a.destroySelfOnCreate = true;
  go.AddComponent<Tracer>().label = "b";
  GameObject& child = Make("C", false);
  child.AddComponent<Tracer>().label = "c";
  child.Node().SetParent(&go.Node(), false);
  child.SetActive(true);  // waits for its inactive parent
  ASSERT_TRUE(trace.empty());
  // The object is freed during SetActive, so from there on its fate can be read only through this
  // reference, not through go.
  Ref<GameObject> ref(&go);
  go.SetActive(true);
  EXPECT_FALSE(ref);
  // Entries are counted by name, which leaves open what other moments the destroyed object traces.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.created"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.created"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.created"), 0);
  // Two further frames give leftovers of the destroyed tree a chance to show up.
  t.Frames(2);
}

TEST_F(ObjectLife, EmptyRefThrowsMissingReference) {
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
  // Access through an empty reference throws instead of reading a null pointer.
  EXPECT_THROW(empty->Name(), MissingReference);
  GameObject& go = Make("A");
  Ref<GameObject> r(&go);
  DestroyImmediate(go);
  EXPECT_FALSE(r);
  // The reference was set and emptied itself when its object was destroyed, so it behaves like one
  // that was never set.
  EXPECT_THROW(r->Name(), MissingReference);
}

TEST_F(ObjectLife, SecondsWaitResumesAfterEnoughScaledTimeAndHoldsAtScaleZero) {
  GameObject& go = Make("W");
  auto& w = go.AddComponent<Waiter>();
  w.StartRoutine(w.WaitThenFire(0.0f));
  EXPECT_EQ(w.fired, 0);  // never in the same frame
  t.Frames(1);
  EXPECT_EQ(w.fired, 1);

  w.StartRoutine(w.WaitThenFire(1.0f));
  Time::SetScale(0);
  // At scale zero, frames add no scaled time, so 600 of them bring the one-second wait no nearer
  // its end.
  t.Frames(600);
  EXPECT_EQ(w.fired, 1);
  Time::SetScale(1);
  // Sixty frames make up the second: after 59 the wait still holds, and the next one ends it. The
  // frames spent at scale zero have not counted.
  t.Frames(59);
  EXPECT_EQ(w.fired, 1);
  t.Frames(1);
  EXPECT_EQ(w.fired, 2);
}

TEST_F(ObjectLife, DeactivationEndsRoutinesButDisablingDoesNot) {
  GameObject& go = Make("W");
  auto& w = go.AddComponent<Waiter>();
  w.StartRoutine(w.Loop());
  t.Frames(2);
  EXPECT_EQ(w.fired, 2);
  w.SetEnabled(false);
  t.Frames(2);
  // Disabling the component leaves its routine running, so two more frames raise the count from 2
  // to 4.
  EXPECT_EQ(w.fired, 4);
  go.SetActive(false);
  go.SetActive(true);
  t.Frames(3);
  // Turning the object off ended the routine for good. Turning it on again does not restart it, so
  // the count stays at 4 and no routine is left.
  EXPECT_EQ(w.fired, 4);
  EXPECT_EQ(w.RoutineCount(), 0);
}

}  // namespace
