// The player on the shipped proving ground, driven through scripted input:
// speeds on the flat, the ramp and the step, the wall, jumps and landings;
// and the followers' navigation around the obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "character/CharacterController.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBones.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/Testing.h"

namespace {

using character::CharacterController;
using platform::Vec3;

// Geometry of the scene file that the expectations rely on.
constexpr float kRampStartZ = -12;
const float kRampSlope = std::tan(10 * platform::kDeg2Rad);
constexpr float kRampTop = 1.3892f;
constexpr float kStepTop = 0.12f;
constexpr float kWallNearZ = -5.25f;

class ProvingGround : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  platform::GameObject* player = nullptr;
  CharacterController* c = nullptr;
  platform::Animator* animator = nullptr;

  void SetUp() override {
    ASSERT_NE(t.engine().Scenes().LoadNow("Proving Ground"), nullptr);
    player = &t.Object("Player");
    c = player->GetComponent<CharacterController>();
    animator = player->GetComponent<platform::Animator>();
  }
  // The player alone, standing still at a start point for half a second.
  void StartAt(const std::string& point) {
    t.Object("Followers").SetActive(false);
    core::GameManager::Instance()->SetPlayerPosition(&t.Object("Start Points/" + point).Node());
    t.Seconds(0.5);
  }
  platform::ScriptedInput& Script() { return t.engine().GetService<platform::Input>().Script(); }
  void Stick(float h, float v) {
    Script().SetAxis("Horizontal", h);
    Script().SetAxis("Vertical", v);
  }
  Vec3 At() const { return player->Node().Position(); }
  float Yaw() const {
    const Vec3 f = player->Node().Forward();
    return std::atan2(f.x, f.z) * platform::kRad2Deg;
  }
  float SpeedOverOneSecond() {
    const Vec3 from = At();
    t.Seconds(1);
    const Vec3 d = At() - from;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
};

TEST_F(ProvingGround, ThePlayerWalksAtOneAndAHalfAndRunsAtFiveUnitsPerSecond) {
  struct Case {
    const char* name;
    bool run;
    float speed;
  };
  for (const Case k : {Case{"walk", false, 1.5f}, Case{"run", true, 5.0f}}) {
    SCOPED_TRACE(k.name);
    StartAt("Flat");
    if (k.run) Script().Tap("Run");
    Stick(0, 1);
    t.Seconds(2);  // the run blend settles
    EXPECT_NEAR(SpeedOverOneSecond(), k.speed, 0.05f);
    EXPECT_NEAR(At().y, 0, 1e-4f);
    EXPECT_TRUE(c->m_IsGrounded);
    Stick(0, 0);
    if (k.run) Script().Tap("Run");
    t.Seconds(1);
  }
}

// The walk clip on the player's figure: each foot bone in turn stands on the
// ground while the body passes over it, then swings forward lifted clear.
TEST_F(ProvingGround, WalkingPutsEachFootDownInTurnAndSwingsTheOtherOverTheGround) {
  StartAt("Flat");
  platform::Transform* feet[2] = {animator->GetBoneTransform(platform::HumanBone::LeftFoot),
                                  animator->GetBoneTransform(platform::HumanBone::RightFoot)};
  ASSERT_TRUE(feet[0] && feet[1]);
  constexpr float kAnkle = 0.06f;  // the foot bone's height standing
  for (platform::Transform* f : feet) EXPECT_NEAR(f->Position().y, kAnkle, 0.01f) << "standing on both feet";

  Stick(0, 1);
  t.Seconds(1);  // into the stride
  float low[2] = {1, 1}, high[2] = {0, 0};
  int bothUp = 0, apart = 0, stances = 0;
  // Each stance: where the foot came down and where the body was then.
  bool down[2] = {false, false};
  Vec3 downAt[2], bodyAt[2];
  const Vec3 from = At();
  const auto flat = [](Vec3 v) { return std::hypot(v.x, v.z); };
  for (int frame = 0; frame < 96; ++frame) {  // two strides of 0.8 s
    t.Frames(1);
    bool up[2];
    for (int i = 0; i < 2; ++i) {
      const Vec3 p = feet[i]->Position();
      low[i] = std::min(low[i], p.y);
      high[i] = std::max(high[i], p.y);
      up[i] = p.y > kAnkle + 0.04f;
      const bool nowDown = p.y < kAnkle + 0.015f;
      if (nowDown && !down[i]) {
        downAt[i] = p;
        bodyAt[i] = At();
      }
      if (!nowDown && down[i] && flat(At() - bodyAt[i]) > 0.3f) {
        // A foot on the ground holds its place while the body walks on over it.
        ++stances;
        EXPECT_LT(flat(p - downAt[i]), 0.25f * flat(At() - bodyAt[i]))
            << (i == 0 ? "left" : "right") << " foot slid in the stance ending at frame " << frame;
      }
      down[i] = nowDown;
    }
    bothUp += up[0] && up[1];
    apart += up[0] != up[1];
  }
  EXPECT_GE(stances, 3);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "left" : "right");
    EXPECT_NEAR(low[i], kAnkle, 0.015f) << "comes down to the ground";
    EXPECT_GT(high[i], kAnkle + 0.08f) << "lifts clear in its swing";
  }
  EXPECT_EQ(bothUp, 0) << "one foot is always down";
  EXPECT_GT(apart, 30) << "for much of the stride one foot swings while the other stands";
  EXPECT_GT(At().z - from.z, 2.3f) << "the feet go where the body goes";
  for (platform::Transform* f : feet) EXPECT_GT(f->Position().z, from.z + 1.8f);
}

TEST_F(ProvingGround, ThePlayerClimbsAndSettlesAtTheGroundHeight) {
  struct Case {
    const char* start;
    float arriveZ;  // well onto the top
    float top;
  };
  for (const Case k : {Case{"Ramp", -2, kRampTop}, Case{"Step", -7, kStepTop}}) {
    SCOPED_TRACE(k.start);
    StartAt(k.start);
    Script().Tap("Run");
    Stick(0, 1);
    float worstOnRamp = 0;
    for (int frame = 0; frame < 600 && At().z < k.arriveZ; ++frame) {
      t.Frames(1);
      ASSERT_TRUE(c->m_IsGrounded) << "at z " << At().z;
      const float z = At().z;
      if (k.top == kRampTop && z > kRampStartZ + 1 && z < kRampStartZ + 6)
        worstOnRamp = std::max(worstOnRamp, std::abs(At().y - (z - kRampStartZ) * kRampSlope));
    }
    ASSERT_GE(At().z, k.arriveZ) << "never got there";
    // Easing lags a running climb, by less than the capsule's 0.15 of clearance above the feet.
    EXPECT_LT(worstOnRamp, 0.1f) << "follows the slope on the way up";
    Stick(0, 0);
    Script().Tap("Run");
    t.Seconds(1);
    EXPECT_NEAR(At().y, k.top, 2e-3f);
    EXPECT_TRUE(c->m_IsGrounded);
  }
}

// A humanoid on a walkable slope keeps its feet on it both ways and at any
// frame rate: grounded in every frame on the ramp and never further from the
// slope than easing lags.
TEST_F(ProvingGround, ThePlayerRunsUpAndDownTheRampOnTheGround) {
  struct Case {
    const char* name;
    float stick;  // forward on the stick: up the ramp (+z) or down it
  };
  Script().Tap("Run");
  for (const double fps : {30.0, 60.0, 144.0}) {
    StartAt("Ramp");
    for (const Case k : {Case{"up", 1}, Case{"down", -1}}) {
      SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(static_cast<int>(fps)) + " fps");
      Stick(0, k.stick);
      int onRamp = 0, grounded = 0;
      float worstAbove = 0, worstBelow = 0;
      const float goal = k.stick > 0 ? -2.0f : kRampStartZ - 2;
      for (int frame = 0; frame < 10 * fps && (k.stick > 0 ? At().z < goal : At().z > goal); ++frame) {
        t.Frames(1, 1 / fps);
        const float z = At().z;
        // The sloping part, away from the kinks at its foot and top.
        if (z < kRampStartZ + 1 || z > kRampStartZ + 6.5f) continue;
        ++onRamp;
        grounded += c->m_IsGrounded ? 1 : 0;
        const float above = At().y - (z - kRampStartZ) * kRampSlope;
        worstAbove = std::max(worstAbove, above);
        worstBelow = std::max(worstBelow, -above);
      }
      ASSERT_GT(onRamp, 0.9 * fps) << "crossed the ramp at a run";
      EXPECT_EQ(grounded, onRamp) << "grounded in every frame on the slope";
      // Easing lags by less than the capsule's 0.15 of clearance above the feet.
      EXPECT_LT(worstAbove, 0.1f);
      EXPECT_LT(worstBelow, 0.1f);
      EXPECT_GT(c->m_Rigidbody->Velocity().y, -0.5f) << "not falling";
    }
    Stick(0, 0);
  }
}

TEST_F(ProvingGround, ThePlayerStopsAtTheWallWhileStillTurning) {
  StartAt("Wall");
  Script().Tap("Run");
  Stick(0, 1);
  t.Seconds(3);
  const Vec3 stopped = At();
  EXPECT_LT(stopped.z, kWallNearZ - 0.3f) << "stopped short of the wall, not pressed against it";
  EXPECT_GT(stopped.z, kWallNearZ - 0.8f);
  EXPECT_FALSE(c->CanMoveForward);
  EXPECT_FALSE(animator->GetBool("CanMove"));

  // A little to the right: the facing follows, the ray still meets the wall.
  Stick(0.3f, 1);
  t.Seconds(1.5);
  EXPECT_NEAR(Yaw(), std::atan2(0.3f, 1.0f) * platform::kRad2Deg, 0.5f);
  EXPECT_NEAR(At().z, stopped.z, 0.01f);
  EXPECT_NEAR(At().x, stopped.x, 0.01f);
}

TEST_F(ProvingGround, AJumpLandsThroughLandStandingAndRunLandRunning) {
  struct Case {
    const char* name;
    bool running;
    const char* landing;
    const char* other;
  };
  for (const Case k : {Case{"standing", false, "Land", "RunLand"}, Case{"running", true, "RunLand", "Land"}}) {
    SCOPED_TRACE(k.name);
    StartAt("Flat");
    if (k.running) {
      Script().Tap("Run");
      Stick(0, 1);
      t.Seconds(1);
    }
    Script().Tap("Jump");
    bool jumped = false, landed = false, other = false, leftGround = false;
    float peak = 0;
    for (int frame = 0; frame < 180; ++frame) {
      t.Frames(1);
      const platform::AnimatorStateInfo now = animator->GetCurrentStateInfo();
      const platform::AnimatorStateInfo next = animator->GetNextStateInfo();
      jumped = jumped || now.IsName("Jump") || next.IsName("Jump");
      landed = landed || (jumped && (now.IsName(k.landing) || next.IsName(k.landing)));
      other = other || now.IsName(k.other) || next.IsName(k.other);
      leftGround = leftGround || !c->m_IsGrounded;
      peak = std::max(peak, At().y);
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(leftGround);
    EXPECT_GT(peak, 2) << "a jump, not a hop";
    EXPECT_TRUE(landed) << "through " << k.landing;
    EXPECT_FALSE(other) << "never through " << k.other;
    EXPECT_TRUE(c->m_IsGrounded);
    EXPECT_NEAR(At().y, 0, 2e-3f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Locomotion"));
    EXPECT_FALSE(animator->GetBool("Jumping"));
    Stick(0, 0);
    if (k.running) Script().Tap("Run");
    t.Seconds(1);
  }
}

TEST_F(ProvingGround, TheFollowersStandReadyBehindAnObstacle) {
  t.Frames(1);
  for (const char* name : {"Followers/Follower 1", "Followers/Follower 2"}) {
    SCOPED_TRACE(name);
    platform::GameObject& follower = t.Object(name);
    EXPECT_NE(follower.GetComponent<CharacterController>(), nullptr);
    EXPECT_NE(follower.GetComponent<platform::Rigidbody>(), nullptr);
    EXPECT_NE(follower.GetComponent<platform::CapsuleCollider>(), nullptr);
    EXPECT_NE(follower.GetComponent<platform::Animator>(), nullptr);
    auto* agent = follower.GetComponentInChildren<platform::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->IsOnNavMesh());

    // The way to the player goes round the obstacle, not through it.
    platform::NavPath path;
    const Vec3 from = follower.Node().Position(), to = player->Node().Position();
    ASSERT_TRUE(platform::CalculatePath(from, to, platform::kAllAreas, path));
    EXPECT_EQ(path.status, platform::NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u);
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += platform::Distance(path.corners[i - 1], path.corners[i]);
    EXPECT_GT(length, platform::Distance(from, to) + 0.5f);
  }
}

}  // namespace
