// The catch: the player's catch pose, the runner's fall half a second later,
// the pull onto the runner each physics step and the completion at two seconds.
#include <gtest/gtest.h>

#include <cmath>

#include "data/PrefKeys.h"
#include "missions/Dolly_TrackHandler.h"
#include "platform/animation/Animator.h"
#include "platform/math/Math.h"
#include "support/GamePlayFixture.h"

using namespace platform;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

const std::string kEntry = R"([ { "LevelIndex": 1, "m_Activity": "@/Catch#Activity" } ])";
const std::string kMission = R"(, { "name": "Catch", "components": [ { "type": "Activity" },
      { "type": "Dolly_TrackHandler", "fields": { "Theif": "@/Catch/Runner" } } ], "children": [
      { "name": "Runner", "position": [0, 0, 10], "rotation": [0, 90, 0], "children": [
          { "name": "Model", "components": [ { "type": "Animator", "fields": { "controller": "humanoid" } } ] } ] } ] })";

constexpr double kStep = 0.0201;  // one physics step a frame (a hair over it, so float sums never give two)

struct Catch : ::testing::Test {
  TestEngine t;
  missions::Dolly_TrackHandler* dolly = nullptr;
  Animator* player = nullptr;
  Animator* runner = nullptr;
  void SetUp() override {
    data::Activity.Set(1);
    t.Load(GamePlayScene(kMission, kEntry));
    player = t.Object("Player").GetComponent<Animator>();
    player->SetController("humanoid");
    t.Frames(2, kStep);
    dolly = t.Object("Catch").GetComponent<missions::Dolly_TrackHandler>();
    runner = t.Object("Catch/Runner/Model").GetComponent<Animator>();
  }
  bool RunnerFalls() {
    return runner->GetCurrentStateName() == "Fall" || runner->GetNextStateInfo().name == "Fall";
  }
  Vec3 PlayerAt() { return t.Object("Player").Node().Position(); }
  // Across the ground: the fixture has no floor, so the player falls while pulled.
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  bool Completed() { return t.log().Contains("Catch Activity Completed"); }
};

TEST_F(Catch, ThePoseAtOnceTheFallAtHalfASecondTheCompletionAtTwo) {
  ASSERT_EQ(dolly->Anim.Get(), player);  // taken from the hub on the first frame
  dolly->Player_Catcher();
  EXPECT_TRUE(dolly->Dash);
  EXPECT_FLOAT_EQ(player->GetLayerWeight(2), 1);
  EXPECT_TRUE(player->GetBool("Catch"));
  t.Seconds(0.46, kStep);
  EXPECT_FALSE(RunnerFalls());
  t.Seconds(0.1, kStep);
  EXPECT_TRUE(RunnerFalls());
  t.Seconds(1.4, kStep);
  EXPECT_TRUE(dolly->Dash);
  EXPECT_FALSE(Completed());
  t.Seconds(0.06, kStep);
  EXPECT_FALSE(dolly->Dash);
  EXPECT_TRUE(Completed());
  EXPECT_TRUE(t.log().Contains("Catch Skip"));
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveSelf());
}

TEST_F(Catch, EachPhysicsStepClosesATenthOfTheGapAndTurnsThePlayerOnlyAboutTheVertical) {
  t.Object("Player").Node().SetPosition({0, 2, 0});  // above the runner: the turn must not pitch
  const Vec3 runnerAt = t.Object("Catch/Runner").Node().Position();
  dolly->Player_Catcher();
  Vec3 before = PlayerAt();
  t.Frames(1, kStep);
  EXPECT_NEAR(Flat(PlayerAt(), Lerp(before, runnerAt, 0.1f)), 0, 1e-4f);
  before = PlayerAt();
  t.Frames(1, kStep);
  EXPECT_NEAR(Flat(PlayerAt(), Lerp(before, runnerAt, 0.1f)), 0, 1e-4f);
  // The runner faces +x: the player faces the point one unit ahead of it.
  const Vec3 ahead = runnerAt + Vec3(1, 0, 0);
  const Vec3 facing = t.Object("Player").Node().Forward();
  EXPECT_NEAR(facing.y, 0, 1e-5f);
  const Vec3 want = SafeNormalize(Vec3(ahead.x - before.x, 0, ahead.z - before.z));
  EXPECT_GT(glm::dot(facing, want), 0.999f);
}

TEST_F(Catch, ThePullStopsWithTheCompletion) {
  dolly->Player_Catcher();
  t.Seconds(2.1, kStep);
  ASSERT_TRUE(Completed());
  const Vec3 done = PlayerAt();
  t.Seconds(1, kStep);
  EXPECT_NEAR(Flat(PlayerAt(), done), 0, 1e-4f);
}

}  // namespace
