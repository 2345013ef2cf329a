// Bodies that fall off the world: reported once, put back by a behaviour of
// their object that takes it, deactivated otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "PhysicsFixture.h"

using namespace platform;
using physics_test::PhysicsScene;

namespace {

// Puts its body back at `home` each time it falls off, counting the falls.
class Homing : public Behaviour {
 public:
  Vec3 home{0, 5, 0};
  int falls = 0;
  bool OnFellOutOfWorld() override {
    ++falls;
    Node().SetPosition(home);
    GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    return true;
  }
};

// Hears the fall but leaves the body to the default rule.
class Bystander : public Behaviour {
 public:
  int heard = 0;
  bool OnFellOutOfWorld() override {
    ++heard;
    return false;
  }
};

struct KillHeight : PhysicsScene {
  // A small floor (its bottom at y = -1) and a ball dropped beside it: the
  // kill height is 100 below that bottom.
  GameObject& Faller(Vec3 at = Vec3(30, 0, 0)) {
    GameObject& ball = Make("Ball", at);
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    Body(ball);
    return ball;
  }
  // Steps until the ball is deactivated or the time is up; the seconds taken.
  float FallTime(GameObject& ball, float limit) {
    int steps = 0;
    while (ball.ActiveSelf() && steps < limit / Clock::kFixedStep) {
      Steps(1);
      ++steps;
    }
    return static_cast<float>(steps) * Clock::kFixedStep;
  }
};

TEST_F(KillHeight, ABodyFallingOffTheWorldIsDeactivatedOnceItIsAHundredBelowTheLowestCollider) {
  Floor(4);
  GameObject& ball = Faller();
  auto& bystander = ball.AddComponent<Bystander>();
  // From y 0 to y -101 under gravity: sqrt(2 * 101 / 9.81) = 4.54 s.
  const float seconds = FallTime(ball, 10);
  EXPECT_FALSE(ball.ActiveSelf());
  EXPECT_NEAR(seconds, 4.54f, 0.05f);
  EXPECT_EQ(bystander.heard, 1);
  EXPECT_EQ(world().BodyCount(), 0u) << "out of the world";
  EXPECT_EQ(t.log().Count("Fell below the kill height (y -101.0) and was deactivated", LogLevel::Warning), 1u);
  const auto& entries = t.log().Entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const LogEntry& e) {
    return e.text == "Fell below the kill height (y -101.0) and was deactivated" && e.context == "Ball";
  })) << "the log names the object";
}

TEST_F(KillHeight, ABehaviourThatPutsItsBodyBackIsAskedOncePerFall) {
  Floor(4);
  GameObject& ball = Faller();
  auto& homing = ball.AddComponent<Homing>();
  homing.home = Vec3(30, 0, 0);
  Steps(static_cast<int>(5 / Clock::kFixedStep));
  EXPECT_EQ(homing.falls, 1);
  EXPECT_TRUE(ball.ActiveSelf());
  EXPECT_GT(ball.Node().Position().y, -101) << "put back, falling again";
  Steps(static_cast<int>(5 / Clock::kFixedStep));
  EXPECT_EQ(homing.falls, 2) << "a second fall is a second report";
  EXPECT_EQ(t.log().Count("Fell below the kill height (y -101.0) and was put back", LogLevel::Warning), 2u);
}

TEST_F(KillHeight, TheLowestStaticColliderSetsItAndMovingItMovesTheHeight) {
  Floor(4);
  GameObject& pit = Make("Pit", Vec3(-30, -40, 0));
  AddBox(pit);  // its bottom at -40.5
  GameObject& ball = Faller();
  // From 0 to -140.5: sqrt(2 * 140.5 / 9.81) = 5.35 s.
  EXPECT_NEAR(FallTime(ball, 10), 5.35f, 0.05f);

  GameObject& second = Faller();
  pit.Node().SetPosition(Vec3(-30, 0, 0));  // the floor is now the lowest again
  EXPECT_NEAR(FallTime(second, 10), 4.54f, 0.05f);
}

TEST_F(KillHeight, WithoutStaticCollidersNothingIsCaught) {
  GameObject& ball = Faller();
  Steps(static_cast<int>(6 / Clock::kFixedStep));
  EXPECT_TRUE(ball.ActiveSelf());
  EXPECT_LT(ball.Node().Position().y, -150);
}

TEST(KillHeightSetting, TheSettingsFileCanFixTheHeightAndANonNumberIsReported) {
  for (const char* value : {"-20", "deep"}) {
    SCOPED_TRACE(value);
    testing_support::TempDir dir;
    {
      std::ofstream f(dir.Path() + "/settings.json");
      f << R"({ "values": { "KillHeight": ")" << value << R"(" } })";
    }
    testing_support::EngineOptions options;
    options.contentDir = dir.Path();
    testing_support::TestEngine t(options);
    GameObject& floor = t.engine().CreateObject("Floor");
    floor.Node().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>().SetSize(Vec3(4, 1, 4));
    GameObject& ball = t.engine().CreateObject("Ball");
    ball.Node().SetPosition(Vec3(30, 0, 0));
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    t.Frames(static_cast<int>(3 / Clock::kFixedStep), Clock::kFixedStep);
    // After 3 s the ball is 44 m down: below -20, above the default -101.
    EXPECT_EQ(ball.ActiveSelf(), std::string(value) != "-20");
    EXPECT_EQ(t.log().Contains("KillHeight: \"deep\" is not a number; the default (100 below the lowest collider) applies",
                              LogLevel::Warning),
              std::string(value) == "deep");
  }
}

}  // namespace
