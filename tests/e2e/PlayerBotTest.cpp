// The scripted player in the shipped missions: it reaches the objective it
// reads (the guide line's target, the HUD marker) on foot and by car, through
// the input layer's axes and buttons only.
#include <gtest/gtest.h>

#include "BotRun.h"

#include <cmath>
#include <memory>

#include "Autoplay.h"
#include "character/ControllerInputManager.h"
#include "core/GameManager.h"
#include "data/PrefKeys.h"
#include "dialogue/DialogueManager.h"
#include "platform/engine/Clock.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct BotInMission : BotRun {
  void Start(int mission) { StartScene("Game Play", mission); }
};

// Mission 0 leads on foot to the car by way of three markers.
TEST_F(BotInMission, OnFootItWalksToTheCarTheGuideLineShowsAndGetsInWithTheActionButton) {
  Start(0);
  GameObject& hero = t.Object("Player");
  float stick = 0, closest = 1e9f;
  bool pressedAction = false;
  Vec3 car{0};
  const bool inCar = PlayUntil(30, [&] {
    car = t.Object("Player Car").Node().Position();
    stick = std::max(stick, std::abs(Input::GetAxisRaw("Vertical")) + std::abs(Input::GetAxisRaw("Horizontal")));
    pressedAction |= Input::GetButtonDown("Action");
    if (hero.ActiveInHierarchy()) closest = std::min(closest, FlatDistance(hero.Node().Position(), car));
    return !hero.ActiveInHierarchy() && t.Object("HUD/Car Controls").ActiveInHierarchy();
  });
  EXPECT_TRUE(inCar) << "came within " << closest << " m of the car";
  EXPECT_GT(stick, 0.5f);  // the sticks walked him there
  EXPECT_TRUE(pressedAction);
  EXPECT_LT(closest, 3.5f);
  EXPECT_EQ(player.Player().Touches(), 0);
}

// No mission runs: the car, the player in it and a marker are set up here, as
// a mission's start events would.
TEST_F(BotInMission, InTheCarItDrivesToTheHudMarkerAndStops) {
  Start(42);
  t.Load(R"({"scene": "Drive Here", "objects": [
    {"name": "Car Spot", "position": [10, 0.2, 4], "rotation": [0, 90, 0]},
    {"name": "Target", "position": [22, 0, 12], "components": [{"type": "HudMarker", "fields": {"icon": "target"}}]}]})",
         LoadMode::Additive);
  auto hub = core::GameManager::Instance();
  hub->SetPlayerCarPosition(&t.Object("Car Spot").Node());
  hub->Switch(false);
  const Vec3 target = t.Object("Target").Node().Position();
  Transform& car = t.Object("Player Car").Node();
  const bool reached = PlayUntil(5.5, [&] { return FlatDistance(car.Position(), target) < 1.5f; });
  EXPECT_TRUE(reached) << "stopped " << FlatDistance(car.Position(), target) << " m away";
  EXPECT_EQ(player.Player().Acting(), "drive");
  PlayUntil(1.5, [] { return false; });
  EXPECT_LT(FlatDistance(car.Position(), target), 1.5f);  // it stays there
}

TEST(BotInConversation, ItReadsEachLineAndPressesNextUntilTheConversationsEnd) {
  TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow("Conversation"), nullptr);
  app::Autoplayer player;
  auto* talk = dialogue::DialogueManager::Instance().Get();
  ASSERT_NE(talk, nullptr);
  bool talked = false;
  int frame = 0;
  for (; frame < 60 * 60 && !(talked && !talk->isDialoging); ++frame) {
    t.Frames(1);
    player.Step();
    talked |= talk->isDialoging;
  }
  EXPECT_TRUE(talked);
  EXPECT_FALSE(talk->isDialoging) << "still talking after a minute";
  EXPECT_GE(player.Player().Touches(), 2);  // both speakers' lines were advanced
  t.Frames(60);
  EXPECT_TRUE(t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
}

// A set piece's skill goes ahead of the general ones.
class Stand final : public app::BotAbility {
 public:
  const char* Name() const override { return "stand"; }
  bool Wants(const app::BotView& view) override { return view.mode == app::BotMode::OnFoot; }
  void Act(const app::BotView&, app::BotControls& out) override { out.jump = true; }
};

TEST_F(BotInMission, AnAddedAbilityTakesTheFramesItWants) {
  Start(0);
  player.Player().Add(std::make_unique<Stand>());
  const Vec3 start = t.Object("Player").Node().Position();
  bool jumped = false;
  PlayUntil(2, [&] {
    jumped |= Input::GetButtonDown("Jump");
    return false;
  });
  EXPECT_EQ(player.Player().Acting(), "stand");
  EXPECT_TRUE(jumped);
  EXPECT_LT(FlatDistance(t.Object("Player").Node().Position(), start), 0.3f);
}

TEST(BotSticks, AMoveIsSplitIntoTheSticksOfTheCameraTheControlsFollow) {
  TestEngine t;
  t.Load(R"({"scene": "Sticks", "objects": [{"name": "Cam", "rotation": [0, 90, 0]},
    {"name": "Hero", "components": [{"type": "ControllerInputManager"}]}]})");
  auto* controller = t.Object("Hero").GetComponent<character::ControllerInputManager>();
  app::BotView view;
  view.controller = controller;
  float h = 0, v = 0;
  app::StickFor(view, Vec3(1, 0, 0), h, v);  // no camera: world axes
  EXPECT_NEAR(h, 1, 1e-5f);
  EXPECT_NEAR(v, 0, 1e-5f);
  controller->m_Cam = &t.Object("Cam").Node();  // looking along +x
  app::StickFor(view, Vec3(1, 0, 0), h, v);
  EXPECT_NEAR(v, 1, 1e-5f);
  EXPECT_NEAR(h, 0, 1e-5f);
  app::StickFor(view, Vec3(0, 0, -3), h, v);  // +x's right is -z
  EXPECT_NEAR(h, 1, 1e-5f);
  EXPECT_NEAR(v, 0, 1e-5f);
}

}  // namespace
