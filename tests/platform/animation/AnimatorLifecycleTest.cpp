// The animator as a component: enabled switch, controller swaps by name or
// none, scene fields, and the humanoid bones of its avatar.
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
using animtest::EventSink;
using animtest::g_trace;
using animtest::MotionTaker;
using animtest::World;

namespace {

constexpr double kDt = 1.0 / 64;
// The loader's messages quote this path, so the expected texts below are built from it.
const std::string kFolder = ZUMBREL_TEST_FIXTURES "/animation/animators";

// One looping state with root motion, an event and a recording behaviour, so that any of the three
// would show if a disabled animator still ran.
const char* kBusy = R"({"layers":[{"name":"Base","states":[{"name":"A","clip":{"duration":0.5,"loop":true,"velocity":[0,0,1]},
  "events":[{"call":"Ping","normalizedTime":0.5}],"behaviours":[{"type":"Recording"}]}]}]})";

TEST(AnimatorLife, ADisabledAnimatorDoesNothingAndResumesWhereItStopped) {
  World world;
  Animator& a = world.Animated("Hero", kBusy);
  auto& sink = a.Owner().AddComponent<EventSink>();
  auto& taker = a.Owner().AddComponent<MotionTaker>();
  world.Frames(4, kDt);
  a.SetEnabled(false);
  // The first four frames have already recorded their moments; clearing here leaves only what
  // happens while disabled.
  g_trace.clear();
  world.Frames(64, kDt);
  // Four frames of 1/64 s are 4/32 of the 0.5 s clip; the 64 disabled frames add nothing.
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 4 / 32.0f);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_TRUE(g_trace.empty());
  EXPECT_EQ(taker.calls, 4);

  a.SetEnabled(true);
  // 4 + 13 = 17 frames, one beyond the 16 that end exactly on the event, because an event fires
  // only once playback has moved past its time.
  world.Frames(13, kDt);  // passes the middle of the loop, where the event stands
  EXPECT_EQ(sink.calls, std::vector<std::string>{"Ping"});
  EXPECT_EQ(taker.calls, 17);

  a.Owner().SetActive(false);  // an inactive object's animator is off too
  world.Frames(10, kDt);
  EXPECT_EQ(taker.calls, 17);
}

TEST(AnimatorLife, LoadsControllersByNameOncePerEngine) {
  World world;
  auto& first = world.Make("First").AddComponent<Animator>();
  auto& second = world.Make("Second").AddComponent<Animator>();
  first.SetController("walker");
  second.SetController("walker");
  EXPECT_EQ(first.ControllerName(), "walker");
  // Compares pointers: both animators share one loaded controller. The parameters and the current
  // state still belong to each animator, as the lines below show.
  EXPECT_EQ(first.Controller(), second.Controller());
  // The starting state is in place as soon as the controller is set, before any frame.
  EXPECT_EQ(first.GetCurrentStateName(), "Idle");
  first.SetFloat("Speed", 1);
  world.Frames(1, kDt);
  EXPECT_EQ(first.GetCurrentStateName(), "Walk");
  EXPECT_EQ(second.GetCurrentStateName(), "Idle");
}

TEST(AnimatorLife, SwappingResetsToTheNewControllerAndNoneStopsEverything) {
  World world;
  auto& a = world.Make("Hero").AddComponent<Animator>();
  auto& taker = a.Owner().AddComponent<MotionTaker>();
  a.SetController("walker");
  a.SetFloat("Speed", 1);
  world.Frames(3, kDt);
  a.SetController("runner");
  EXPECT_EQ(a.GetCurrentStateName(), "Run");
  // The old controller's parameters go with it, and those of the new one start at their own
  // defaults, here 1 for Pace.
  EXPECT_FALSE(a.HasParameter("Speed"));
  EXPECT_FLOAT_EQ(a.GetFloat("Pace"), 1);
  world.Frames(1, kDt);
  EXPECT_NEAR(taker.velocity.z, 5, 1e-4f);

  // An empty name means no controller and is not an error, so it logs nothing.
  a.SetController("");
  EXPECT_EQ(a.Controller(), nullptr);
  EXPECT_EQ(a.ControllerName(), "");
  world.Frames(3, kDt);
  // Three frames of walker and one of runner; the three frames without a controller give no
  // root-motion call.
  EXPECT_EQ(taker.calls, 4);
  EXPECT_TRUE(world.Warnings().empty());
}

TEST(AnimatorLife, AControllerThatCannotBeUsedIsLoggedAndLeavesNone) {
  World world;
  auto& a = world.Make("Hero").AddComponent<Animator>();
  // A working controller is set first, so the null below shows that a failed change drops the old
  // one instead of keeping it.
  a.SetController("walker");
  a.SetController("walkr");
  EXPECT_EQ(a.Controller(), nullptr);
  a.SetController("broken");
  a.SetController("../walker");
  // One error for each failed call, in order. A misspelt name lists the names nearest to it, a
  // faulty file gives the path to the wrong value inside it, and a name that leads out of the
  // folder is refused as a name and not reported as not found.
  EXPECT_EQ(world.Errors(),
            (std::vector<std::string>{
                "Animator on \"Hero\": no animator controller \"walkr\" in " + kFolder + "; nearest: walker, runner, broken",
                "Animator on \"Hero\": " + kFolder +
                    "/broken.json: /layers/0/transitions/0/to: no state \"Wlak\" in layer \"Base Layer\"; nearest: Walk, Idle",
                "Animator on \"Hero\": \"../walker\" cannot name a controller"}));
}

std::string OneAnimatorScene(const std::string& fields, const std::string& children = "[]") {
  // Both arguments are pasted in as raw JSON, fields as an object and children as an array, so the
  // caller must pass valid text.
  return R"({"scene":"Test","objects":[{"name":"Hero","components":[{"type":"Animator","fields":)" + fields +
         R"(}],"children":)" + children + "}]}";
}

// Only a left leg is present, which leaves the right foot without a node to map.
const char* kRig = R"([{"name":"Model","children":[{"name":"Hips","children":[
  {"name":"LeftUpLeg","children":[{"name":"LeftLeg","children":[{"name":"LeftFoot"}]}]}]}]}])";

TEST(AnimatorLife, ReadsItsFieldsFromAScene) {
  World world;
  Scene* scene = world.engine().Scenes().LoadNow(
      OneAnimatorScene(R"({"controller":"walker","applyRootMotion":false,"speed":2,
                           "avatar":{"Hips":"Model/Hips","LeftFoot":"Model/Hips/LeftUpLeg/LeftLeg/LeftFoot"}})",
                       kRig),
      "test scene");
  ASSERT_NE(scene, nullptr) << (world.Errors().empty() ? "" : world.Errors()[0]);
  auto* a = scene->FindPath("Hero")->GetComponent<Animator>();
  EXPECT_EQ(a->ControllerName(), "walker");
  EXPECT_FALSE(a->ApplyRootMotion());
  EXPECT_FLOAT_EQ(a->Speed(), 2);
  // Avatar paths start below the animator's object, so "Model/Hips" in the fields is
  // "Hero/Model/Hips" from the scene's root. Bones can be asked for by name or by enum value.
  EXPECT_EQ(a->GetBoneTransform("LeftFoot"), &scene->FindPath("Hero/Model/Hips/LeftUpLeg/LeftLeg/LeftFoot")->Node());
  EXPECT_EQ(a->GetBoneTransform(HumanBone::Hips), &scene->FindPath("Hero/Model/Hips")->Node());
  EXPECT_EQ(a->GetBoneTransform(HumanBone::RightFoot), nullptr) << "unmapped";
  EXPECT_EQ(a->GetBoneTransform("Tail"), nullptr) << "not a bone";
}

TEST(AnimatorLife, ASceneWithAWrongAnimatorDoesNotLoad) {
  struct Case {
    std::string fields;
    std::string message;
  };
  // Each message begins with the path to the faulty value in the scene. In the last case a
  // LeftFoot node does exist deeper down, but the path leaves out the two leg nodes between, and
  // bones are not searched for by name.
  const std::vector<Case> cases = {
      {R"({"controller":"walkr"})", "/objects/0/components/0/fields/controller: no animator controller \"walkr\" in " +
                                        kFolder + "; nearest: walker, runner, broken"},
      {R"({"controller":"broken"})", "/objects/0/components/0/fields/controller: " + kFolder +
                                         "/broken.json: /layers/0/transitions/0/to: no state \"Wlak\" in layer \"Base "
                                         "Layer\"; nearest: Walk, Idle"},
      {R"({"speed":-1})", "/objects/0/components/0/fields/speed: the speed must not be negative"},
      {R"({"avatar":{"LeftFot":"Model"}})",
       "/objects/0/components/0/fields/avatar/LeftFot: unknown bone \"LeftFot\"; nearest: LeftFoot, LeftEye, LeftToes"},
      {R"({"avatar":{"LeftFoot":"Model/Hips/LeftFoot"}})",
       "/objects/0/components/0/fields/avatar/LeftFoot: no node \"Model/Hips/LeftFoot\" below \"Hero\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // A new world for each case keeps the errors of one case out of the next.
    World world;
    EXPECT_EQ(world.engine().Scenes().LoadNow(OneAnimatorScene(c.fields, kRig), "test scene"), nullptr);
    ASSERT_FALSE(world.Errors().empty());
    // Looks only for the message within the last error, so other text around it does not matter.
    EXPECT_NE(world.Errors().back().find("test scene: " + c.message), std::string::npos) << world.Errors().back();
  }
}

}  // namespace
