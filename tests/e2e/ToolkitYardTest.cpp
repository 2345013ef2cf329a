// The shipped "Toolkit Yard" played headless through input, as a player
// would: ramming the thief car with the player's car until it breaks down,
// deciding at the check point with the allow and stop buttons, catching the
// runner on foot, the task variant the stored "Task" picks, and the trigger
// toolkit's lane with the guide line to its two targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/PrefKeys.h"
#include "missions/AIRunner.h"
#include "missions/Car_Handler.h"
#include "missions/Check_PointHandler.h"
#include "missions/TheifCar_Handler.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

constexpr float kRadToDeg = 57.2957795f;

struct Yard : ::testing::Test {
  TestEngine t;
  GameObject* player_ = nullptr;  // found once: a carrier takes it from the scene root
  void Start(int activity) {
    data::Activity.Set(activity);
    ASSERT_NE(t.engine().Scenes().LoadNow("Toolkit Yard"), nullptr);
    player_ = &t.Object("Player");
  }
  ScriptedInput& Script() { return t.engine().GetService<Input>().Script(); }
  bool Shown(const char* path) { return t.Object(path).ActiveInHierarchy(); }
  void Press(const char* path) { t.engine().GetService<UiInput>().Touch(t.Object(path)); }
  bool Logged(const std::string& text) { return t.log().Contains(text); }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  // The stick pushed toward `to` (a flat direction), camera-relative as the controls are.
  void Stick(Vec3 to) {
    const Transform& camera = FindFirstActive<CameraBrain>()->Node();
    Vec3 forward = camera.Forward(), right = camera.Right();
    forward.y = right.y = 0;
    Script().SetAxis("Vertical", glm::dot(to, SafeNormalize(forward)));
    Script().SetAxis("Horizontal", glm::dot(to, SafeNormalize(right)));
  }
  // Walks the player toward a point through the stick; true once there (or
  // once `done` holds), then lets go of the stick.
  bool WalkTo(Vec3 goal, double seconds, const std::function<bool()>& done = {}) {
    const Transform& player = player_->Node();
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Vec3 to = goal - player.Position();
      to.y = 0;
      if (std::hypot(to.x, to.z) < 0.6f || (done && done())) {
        Stick(Vec3(0));
        t.Frames(10);
        return true;
      }
      Stick(SafeNormalize(to));
      t.Frames(1);
    }
    Stick(Vec3(0));
    return false;
  }
};

// The angle from a node's forward to `to`, about the vertical (degrees, + to the right).
float Bearing(const Transform& node, Vec3 to) {
  const Vec3 local = node.InverseTransformDirection(to - node.Position());
  return std::atan2(local.x, local.z) * kRadToDeg;
}

TEST_F(Yard, RammingTheThiefCarUntilItBreaksDownCompletesTheChase) {
  Start(0);
  t.Seconds(1.5);  // the brief, the player put in the car, the thief under way
  ASSERT_TRUE(Shown("Player Car"));
  ASSERT_TRUE(Shown("HUD/Thief Health"));
  missions::TheifCar_Handler* thief = missions::ThiefCarInPlay();
  ASSERT_NE(thief, nullptr);
  const Transform& car = t.Object("Player Car").Node();
  auto* thiefBody = thief->GetComponent<Rigidbody>();
  float health = thief->Health();
  int hits = 0;
  double backOffUntil = -1;
  std::vector<float> bars;
  for (int frame = 0; frame < 60 * 120 && !Logged("Thief Chase Activity Completed"); ++frame) {
    const double now = Time::Now();
    if (thief->Health() < health) {  // a hit: the bar went down
      health = thief->Health();
      ++hits;
      bars.push_back(t.Object("HUD/Thief Health/Bar").GetComponent<Image>()->FillAmount());
      backOffUntil = now + 1.2;
    }
    if (thief->BrokenDown()) {
      Script().SetAxis("Vertical", 0);
      Script().SetAxis("Horizontal", 0);
    } else if (now < backOffUntil) {
      Script().SetAxis("Vertical", -1);  // brake, then back off for the next ram
      Script().SetAxis("Horizontal", 0);
    } else {
      // Aim where the thief will be, a moment ahead.
      const Vec3 at = thief->Node().Position();
      const float lead = std::min(1.0f, Distance(car.Position(), at) / 15.0f);
      const Vec3 aim = at + thiefBody->Velocity() * lead;
      Script().SetAxis("Vertical", 1);
      Script().SetAxis("Horizontal", std::clamp(Bearing(car, aim) / 25.0f, -1.0f, 1.0f));
    }
    t.Frames(1);
  }
  ASSERT_TRUE(Logged("Thief Chase Activity Completed")) << hits << " hits, health " << thief->Health();
  EXPECT_TRUE(thief->BrokenDown());
  EXPECT_GE(hits, 4);
  ASSERT_GE(bars.size(), 4u);
  EXPECT_FLOAT_EQ(bars[0], 0.75f);
  EXPECT_FLOAT_EQ(bars[3], 0);
  EXPECT_TRUE(Shown("HUD/Complete"));
  // The wreck: engine off, smoke and fire on, the driver's animator stopped.
  EXPECT_FALSE(t.Object("Thief Car/Engine").ActiveSelf());
  EXPECT_TRUE(t.Object("Thief Car/Smoke").ActiveSelf());
  EXPECT_TRUE(t.Object("Thief Car/Fire").ActiveSelf());
  EXPECT_FALSE(t.Object("Thief Car/Driver").GetComponent<Animator>()->Enabled());
  EXPECT_EQ(t.log().Count("Thief Chase Activity Completed"), 1u);
  NoErrors();
}

struct CheckPointRun : Yard {
  // Plays until the second car waits at the gate with its lamp lit and the
  // buttons up: what the player needs to see to decide.
  missions::Car_Handler* WaitForTheSecondCar() {
    Start(1);
    for (int frame = 0; frame < 60 * 40; ++frame) {
      t.Frames(1);
      missions::Car_Handler* car = missions::Check_PointHandler::CurrentCar();
      if (car && car->Owner().Name() == "Smuggler" && car->Shown() != missions::CarCheckShown::Nothing &&
          Shown("HUD/Stop"))
        return car;
    }
    return nullptr;
  }
};

TEST_F(CheckPointRun, TheFirstCarIsCheckedGreenAndWavedThroughTheSecondShowsRed) {
  missions::Car_Handler* smuggler = WaitForTheSecondCar();
  ASSERT_NE(smuggler, nullptr);
  EXPECT_EQ(smuggler->Shown(), missions::CarCheckShown::Illegal);
  auto* legal = t.Object("Missions/Check Point/Legal").GetComponent<missions::Car_Handler>();
  EXPECT_EQ(legal->Shown(), missions::CarCheckShown::Legal);
  EXPECT_EQ(t.log().Count("win"), 1u);
  EXPECT_EQ(t.log().Count("lose"), 1u);
  // The legal car drove on past the gate.
  EXPECT_GT(legal->Node().Position().z, -25);
  EXPECT_TRUE(Shown("HUD/Allow"));
  EXPECT_FALSE(Logged("Check Point Activity Completed"));
}

TEST_F(CheckPointRun, StoppingTheIllegalCarCompletes) {
  ASSERT_NE(WaitForTheSecondCar(), nullptr);
  Press("HUD/Stop");
  t.Frames(2);
  EXPECT_TRUE(Logged("Check Point Activity Completed"));
  EXPECT_TRUE(Shown("HUD/Complete"));
  EXPECT_FALSE(Shown("HUD/Failed"));
  EXPECT_FALSE(Shown("HUD/Stop"));
  EXPECT_FALSE(Shown("HUD/Allow"));
  NoErrors();
}

TEST_F(CheckPointRun, LettingTheIllegalCarPassFails) {
  missions::Car_Handler* smuggler = WaitForTheSecondCar();
  ASSERT_NE(smuggler, nullptr);
  Press("HUD/Allow");
  t.Seconds(5);
  EXPECT_TRUE(Shown("HUD/Failed"));
  EXPECT_FALSE(Shown("HUD/Complete"));
  EXPECT_FALSE(Logged("Check Point Activity Completed"));
  // It drives on through the gate.
  EXPECT_GT(smuggler->Node().Position().z, -30);
  NoErrors();
}

TEST_F(Yard, ReachingTheRunnerOnFootCatchesItAndCompletesTheCatch) {
  Start(2);
  t.Seconds(1.5);
  auto* runner = t.Object("Missions/Catch/Runner").GetComponent<missions::AIRunner>();
  ASSERT_TRUE(runner->Running());
  Script().Tap("Run");
  const Transform& player = t.Object("Player").Node();
  bool fell = false;
  for (int frame = 0; frame < 60 * 90 && !Logged("Catch Activity Completed"); ++frame) {
    // The stick pushed toward the runner.
    Vec3 to = runner->Node().Position() - player.Position();
    to.y = 0;
    Stick(SafeNormalize(to));
    t.Frames(1);
    const auto* legs = runner->GetComponent<Animator>();
    fell |= legs->GetCurrentStateName() == "Fall" || legs->GetNextStateInfo().name == "Fall";
  }
  ASSERT_TRUE(Logged("Catch Activity Completed"));
  EXPECT_TRUE(runner->Caught());
  EXPECT_TRUE(fell);
  EXPECT_TRUE(t.Object("Player").GetComponent<Animator>()->GetBool("Catch"));
  EXPECT_LT(Distance(player.Position(), runner->Node().Position()), 1.5f);
  NoErrors();
}

TEST_F(Yard, TheStoredTaskShowsItsVariantWithItsBriefAndReachingItsPillarCompletesIt) {
  const struct {
    int task;
    const char* shown;
    const char* hidden;
    const char* brief;
    Vec3 pillar;
  } cases[] = {{0, "Task A", "Task B", "Task A: walk to the yellow pillar", {-66, 0, 30}},
               {1, "Task B", "Task A", "Task B: walk to the blue pillar", {-50, 0, 62}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.task);
    data::Task.Set(c.task);
    t.log().Clear();  // the texts of the case before
    Start(3);
    t.Seconds(2);
    EXPECT_TRUE(Shown((std::string("Missions/Tasks/") + c.shown).c_str()));
    EXPECT_FALSE(Shown((std::string("Missions/Tasks/") + c.hidden).c_str()));
    EXPECT_EQ(t.Object("HUD/Mission Panel/Brief").GetComponent<Text>()->text, c.brief);
    t.Seconds(8);
    EXPECT_FALSE(Logged("Tasks Activity Completed")) << "not before the player gets there";
    EXPECT_TRUE(WalkTo(c.pillar, 40, [&] { return Logged("Tasks Activity Completed"); }));
    EXPECT_TRUE(Logged("Tasks Activity Completed"));
    NoErrors();
  }
}

TEST_F(Yard, TheToolkitLaneShowsEachPieceOnItsOwn) {
  Start(4);
  const Transform& player = t.Object("Player").Node();
  const std::string lane = "Missions/Toolkit/";

  // The sequence alone: the crate crosses the player-only volume, the delayed
  // lamp lights two seconds after its switch, the countdown counts down on the HUD.
  std::vector<std::string> countdown;
  double delayedOn = -1, delayedLit = -1;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    t.Frames(1);
    if (delayedOn < 0 && Shown((lane + "Delayed").c_str())) delayedOn = Time::Now();
    if (delayedLit < 0 && Shown((lane + "Delayed Lamp").c_str())) delayedLit = Time::Now();
    if (Shown("HUD/Countdown")) {
      const std::string text = t.Object("HUD/Countdown").GetComponent<RichText>()->text;
      if (countdown.empty() || countdown.back() != text) countdown.push_back(text);
    }
  }
  EXPECT_GT(t.Object(lane + "Crate").Node().Position().x, 5) << "the crate went through";
  EXPECT_FALSE(Shown((lane + "Player Only/Lamp").c_str())) << "an untagged crate does not fire it";
  ASSERT_GT(delayedOn, 0);
  EXPECT_NEAR(delayedLit - delayedOn, 2, 0.05);
  EXPECT_EQ(countdown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_FALSE(Shown("HUD/Countdown"));
  EXPECT_FALSE(Shown((lane + "Barrier").c_str())) << "the countdown lifted the barrier";
  // The guide line shows the way to the first target.
  // The guide line ends at the first target; once that is reached, at the second.
  auto lineEnd = [] {
    const LineRenderer* line = FindFirstActive<LineRenderer>();
    if (!line || line->Owner().Name() != "PathLine" || line->positions.empty()) return Vec3(1e9f);
    return line->positions.back();
  };
  EXPECT_LT(std::hypot(lineEnd().x + 12, lineEnd().z + 36), 1.5f);

  // The player walks up the lane.
  ASSERT_TRUE(WalkTo({0, 0, -70}, 10));
  EXPECT_TRUE(Shown((lane + "Player Only/Lamp").c_str())) << "the player fires it";
  ASSERT_TRUE(WalkTo({4, 0, -55}, 15));
  ASSERT_TRUE(Shown("HUD/Action")) << "the context button while standing in the volume";
  Press("HUD/Action");
  t.Frames(2);
  EXPECT_TRUE(Shown((lane + "Switch Lamp").c_str()));
  EXPECT_FALSE(Shown("HUD/Action")) << "one press consumes it";
  // The carrier: onto the platform while it stands at its west end, carried along, off again.
  ASSERT_TRUE(WalkTo({-14, 0, -45}, 20));
  const Transform& platform = t.Object(lane + "Platform").Node();
  for (int frame = 0; frame < 60 * 13 && std::abs(platform.Position().x + 14) > 0.3f; ++frame) t.Frames(1);
  ASSERT_TRUE(WalkTo(platform.Position(), 5, [&] { return player.Parent() != nullptr; }));
  ASSERT_NE(player.Parent(), nullptr);
  EXPECT_EQ(&player.Parent()->Owner(), &t.Object(lane + "Platform/Carrier"));
  Script().SetAxis("Vertical", 0);
  Script().SetAxis("Horizontal", 0);
  const float riderFrom = player.Position().x, platformFrom = platform.Position().x;
  t.Seconds(2);
  EXPECT_NEAR(player.Position().x - riderFrom, platform.Position().x - platformFrom, 0.3f);
  EXPECT_GT(std::abs(platform.Position().x - platformFrom), 0.5f) << "the platform moved meanwhile";
  ASSERT_TRUE(WalkTo({player.Position().x, 0, -44}, 10));
  EXPECT_EQ(player.Parent(), nullptr) << "off the platform, back at the scene root";
  // The sign turns, once, toward where the player came into its ring.
  Vec3 entered{0};
  ASSERT_TRUE(WalkTo({0, 0, -41}, 20, [&] {
    if (!Shown((lane + "Sign/Face").c_str())) return false;
    entered = player.Position();
    return true;
  }));
  const Transform& sign = t.Object(lane + "Sign").Node();
  Vec3 toEntry = entered - sign.Position();
  toEntry.y = 0;
  EXPECT_GT(glm::dot(sign.Forward(), SafeNormalize(toEntry)), 0.97f);
  EXPECT_NEAR(sign.Forward().y, 0, 1e-4f);
  ASSERT_TRUE(WalkTo({-12, 0, -36}, 20));
  EXPECT_FALSE(Shown((lane + "Target A").c_str()));
  t.Frames(2);
  EXPECT_LT(std::hypot(lineEnd().x - 12, lineEnd().z + 30), 1.5f);
  // Reaching the second completes the lane (and the panel takes the controls).
  EXPECT_TRUE(WalkTo({12, 0, -30}, 25, [&] { return Logged("Toolkit Activity Completed"); }));
  EXPECT_TRUE(Shown("HUD/Complete"));
  NoErrors();
}

}  // namespace
