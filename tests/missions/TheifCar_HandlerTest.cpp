// The thief car: health lost per ram, the health bar, the breakdown at zero
// and below (engine off, wreck effects on, animators stopped, the car let go
// of its carrier) and the completion of the mission four seconds later.
#include <gtest/gtest.h>

#include "data/PrefKeys.h"
#include "missions/TheifCar_Handler.h"
#include "platform/animation/Animator.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "support/GamePlayFixture.h"

using namespace platform;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

const std::string kEntry = R"([ { "LevelIndex": 1, "m_Activity": "@/Chase#Activity" } ])";

// A mission holding a thief car on a carrier, its health bar and two bodies
// to ram it with: one tagged "Player Car", one not.
std::string ChaseMission(float health, float amount) {
  return R"(, { "name": "Chase", "components": [ { "type": "Activity" } ], "children": [
      { "name": "Health", "components": [ { "type": "Image", "fields": { "type": "Filled" } } ] },
      { "name": "Carrier", "position": [0, 0, 20], "children": [
        { "name": "Thief", "position": [0, 1, 0], "components": [
            { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
            { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } },
            { "type": "TheifCar_Handler", "fields": {
                "EnemySlider": "@/Chase/Health#Image", "EnemyHealth": )" +
         std::to_string(health) + R"(, "Amount": )" + std::to_string(amount) + R"(,
                "Particals": [ "@/Chase/Carrier/Thief/Smoke", "@/Chase/Carrier/Thief/Fire" ],
                "Engine": "@/Chase/Carrier/Thief/Engine",
                "Partical": "@/Chase/Carrier/Thief/Sparks#ParticleSystem",
                "Anims": [ "@/Chase/Carrier/Thief/Driver#Animator" ] } } ],
          "children": [
            { "name": "Smoke", "active": false }, { "name": "Fire", "active": false }, { "name": "Engine" },
            { "name": "Sparks", "components": [ { "type": "ParticleSystem", "fields": { "playOnAwake": false, "looping": false } } ] },
            { "name": "Driver", "components": [ { "type": "Animator" } ] } ] } ] },
      { "name": "Rammer", "tag": "Player Car", "position": [0, 1, 10], "components": [
          { "type": "Rigidbody", "fields": { "mass": 1000, "useGravity": false } },
          { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } } ] },
      { "name": "Stranger", "position": [10, 1, 10], "components": [
          { "type": "Rigidbody", "fields": { "mass": 1000, "useGravity": false } },
          { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } } ] } ] })";
}

struct ThiefCar : ::testing::Test {
  TestEngine t;
  missions::TheifCar_Handler* car = nullptr;
  void Start(float health, float amount) {
    data::Activity.Set(1);
    t.Load(GamePlayScene(ChaseMission(health, amount), kEntry));
    t.Frames(1);
    car = t.Object("Chase/Carrier/Thief").GetComponent<missions::TheifCar_Handler>();
  }
  float Bar() { return t.Object("Chase/Health").GetComponent<Image>()->FillAmount(); }
  bool Active(const char* path) { return t.Object(path).ActiveSelf(); }
  bool Completed() { return t.log().Contains("Chase Activity Completed"); }
};

TEST_F(ThiefCar, TheHitThatTakesTheHealthToZeroOrBelowBreaksItDown) {
  const struct {
    float health, amount;
    int hits;  // the hit that breaks it down
  } cases[] = {
      {1, 0.25f, 4},   // exactly zero
      {1, 0.3f, 4},    // below zero
      {1, 1, 1},       // one hit
      {1, 0.2f, 5},    // float leaves 3e-8 after five hits of 0.2: that is empty too
      {1, 0.1f, 10},   // and -7e-8 after ten of 0.1
      {100, 30, 4},    // whole numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.health << " health, " << c.amount << " a hit");
    Start(c.health, c.amount);
    float expected = c.health;
    for (int hit = 1; hit < c.hits; ++hit) {
      car->TakeDamage();
      expected -= c.amount;
      EXPECT_FLOAT_EQ(car->Health(), expected);
      EXPECT_FALSE(car->BrokenDown()) << "after hit " << hit;
      EXPECT_TRUE(Active("Chase/Carrier/Thief/Engine"));
    }
    car->TakeDamage();
    EXPECT_TRUE(car->BrokenDown());
    EXPECT_FALSE(Active("Chase/Carrier/Thief/Engine"));
    EXPECT_TRUE(Active("Chase/Carrier/Thief/Smoke"));
    EXPECT_TRUE(Active("Chase/Carrier/Thief/Fire"));
    EXPECT_NEAR(Bar(), 0, 1e-6f);
  }
}

TEST_F(ThiefCar, TheBarFollowsEachHitAndTheMissionCompletesFourSecondsAfterTheBreakdown) {
  Start(1, 0.25f);
  const float shown[] = {0.75f, 0.5f, 0.25f, 0};
  for (float s : shown) {
    car->TakeDamage();
    EXPECT_FLOAT_EQ(Bar(), s);
  }
  Transform& node = t.Object("Chase/Carrier/Thief").Node();
  auto* driver = t.Object("Chase/Carrier/Thief/Driver").GetComponent<Animator>();
  const Vec3 placed = node.Position();
  t.Seconds(1.9);
  EXPECT_TRUE(driver->Enabled());
  EXPECT_NE(node.Parent(), nullptr);
  t.Seconds(0.2);
  // Two seconds on: the animators stop and the car no longer rides on its carrier.
  EXPECT_FALSE(driver->Enabled());
  EXPECT_EQ(node.Parent(), nullptr);
  EXPECT_NEAR(Distance(node.Position(), placed), 0, 1e-4f);
  EXPECT_FALSE(Completed());
  t.Seconds(1.8);
  EXPECT_FALSE(Completed());
  EXPECT_FALSE(Active("HUD/Complete"));
  t.Seconds(0.2);
  EXPECT_TRUE(Completed());
  EXPECT_TRUE(t.log().Contains("Chase Skip"));
  EXPECT_TRUE(Active("HUD/Complete"));
}

TEST_F(ThiefCar, RammingTheWreckAgainLowersItsHealthButCompletesTheMissionOnce) {
  Start(1, 0.25f);
  for (int i = 0; i < 4; ++i) car->TakeDamage();
  t.Seconds(1);
  car->TakeDamage();  // a fifth hit within the four seconds
  EXPECT_FLOAT_EQ(car->Health(), -0.25f);
  EXPECT_FLOAT_EQ(Bar(), 0);
  t.Seconds(10);
  EXPECT_EQ(t.log().Count("Chase Activity Completed"), 1u);
  EXPECT_EQ(t.log().Count("Chase Skip"), 1u);
}

TEST_F(ThiefCar, OnlyABodyTaggedPlayerCarHurtsItAndEachHitPlaysTheHitEffect) {
  Start(1, 0.25f);
  auto* sparks = t.Object("Chase/Carrier/Thief/Sparks").GetComponent<ParticleSystem>();
  auto launch = [&](const char* path, Vec3 from) {
    GameObject& body = t.Object(path);
    body.Node().SetPosition(from);
    body.GetComponent<Rigidbody>()->SetVelocity(SafeNormalize(car->Node().Position() - from) * 8.0f);
    t.Seconds(2.5);
  };
  launch("Chase/Stranger", {10, 1, 10});
  EXPECT_FLOAT_EQ(car->Health(), 1);
  EXPECT_FALSE(sparks->IsPlaying());
  launch("Chase/Rammer", {0, 1, 10});
  EXPECT_FLOAT_EQ(car->Health(), 0.75f);
  EXPECT_TRUE(sparks->IsPlaying());
}

}  // namespace
