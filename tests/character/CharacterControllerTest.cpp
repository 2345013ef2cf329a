// Locomotion edge cases on a small floor: a humanoid with the shipped
// animator, moved once per frame by a stand-in driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HumanoidScene.h"
#include "character/CharacterController.h"
#include "platform/animation/Animator.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugDraw.h"
#include "support/Testing.h"

namespace {

using namespace character_test;
using character::CharacterController;
using platform::RigidbodyConstraints;

// The expected values below are worked out with this step, so it has to match the one Frames(n)
// takes when no step is given.
constexpr float kDt = 1.0f / 60;

// A wall on "Obstacle", 2 high, 10 wide, its near face `ahead` in front of the hero.
Json WallAhead(float ahead, const std::string& layer = "Obstacle") {
  // The box is placed by its centre, so half its 0.5 depth is added to put the near face at
  // `ahead`: for 0.4 the centre is at 0.65 and the wall spans 0.4 to 0.9. This holds for a hero
  // standing at the origin and facing +z.
  return Box("Wall", Vec3(0, 1, ahead + 0.25f), Vec3(10, 2, 0.5f), layer);
}

// A test calls Load before it touches any of the pointers. Each Load replaces the scene, so
// pointers copied out earlier, and values set on the driver, do not carry over to the next table
// case.
class Locomotion : public ::testing::Test {
 protected:
  // Owns the scene that the raw pointers below point into; they dangle once it is reset and until
  // Load has looked them up again.
  std::unique_ptr<testing_support::TestEngine> engine;
  CharacterController* c = nullptr;
  platform::Rigidbody* body = nullptr;
  platform::Animator* animator = nullptr;
  platform::Transform* node = nullptr;
  MoveDriver* driver = nullptr;

  testing_support::TestEngine& T() { return *engine; }

  // A fresh engine each time, so table cases do not share a scene. The driver
  // joins after loading; its first move comes with the first frame.
  void Load(Json fields = ControllerFields(), Vec3 at = Vec3(0), Json extra = Json::array(),
            Json modelComponents = Json::array({{{"type", "Animator"}}})) {
    // Destroys the old engine first. With the assignment alone, the new engine would be built
    // while the old one was still alive.
    engine.reset();
    engine = std::make_unique<testing_support::TestEngine>();
    Json objects = Json::array({Floor(), Probe(), Hero(at, std::move(fields), Json::array(), std::move(modelComponents))});
    for (Json& o : extra) objects.push_back(std::move(o));
    T().Load(SceneJson(objects));
    // All lookups go through the freshly loaded hero, so every pointer is renewed together and
    // none still refers to the previous scene.
    platform::GameObject& hero = T().Object("Hero");
    c = hero.GetComponent<CharacterController>();
    body = hero.GetComponent<platform::Rigidbody>();
    animator = hero.GetComponent<platform::Animator>();
    node = &hero.Node();
    driver = &hero.AddComponent<MoveDriver>();
  }
  // Heading in degrees, 0 along +z and positive towards +x, in the range -180 to 180: a forward of
  // (1, 0, 0) gives 90, and a hero set to 190 reads as -170.
  float Yaw() const {
    const Vec3 f = node->Forward();
    return std::atan2(f.x, f.z) * platform::kRad2Deg;
  }
  // Drops the vertical part, so falling or settling on the floor does not count as movement.
  Vec3 Flat(Vec3 v) const { return Vec3(v.x, 0, v.z); }
};

TEST_F(Locomotion, AZeroMoveFacesAheadAndLetsTheLocomotionRest) {
  Load(ControllerFields({{"m_AnimSpeedMultiplier", 1.5}}));
  T().Frames(1);
  // With no input the controller records its own facing as the move, which is why both the turn
  // and the forward amount come out at exactly 0.
  EXPECT_EQ(c->m_MoveDirection, node->Forward());
  EXPECT_EQ(c->m_TurnAmount, 0);
  EXPECT_EQ(c->m_ForwardAmount, 0);
  EXPECT_EQ(animator->GetFloat("Walk"), 0);
  const float firstRun = animator->GetFloat("Run");
  EXPECT_GT(firstRun, 0);
  EXPECT_LT(firstRun, 1) << "\"Run\" is damped towards 3, not set";
  EXPECT_EQ(animator->Speed(), 1) << "the speed multiplier applies only to a moving character";
  // Long enough for the damped "Run" to settle; the hero must not have drifted or turned in the
  // meantime.
  T().Seconds(3);
  EXPECT_NEAR(animator->GetFloat("Run"), 3, 0.02f);
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
  EXPECT_LT(platform::Magnitude(Flat(node->Position())), 1e-3f);

  // Any forward input is enough to switch the multiplier on, and it is set at once, without
  // damping: the first moving frame already reads 1.5.
  driver->move = Vec3(0, 0, 0.5f);
  T().Frames(1);
  EXPECT_EQ(animator->Speed(), 1.5f);
}

TEST_F(Locomotion, OnlyMovesLongerThanOneAreNormalised) {
  struct Case {
    Vec3 move;
    float forward, turn;
  };
  // (0, 0, 2) shrinks to a forward amount of 1. (1.2, 0, 1.6) also has length 2 and becomes (0.6,
  // 0, 0.8): forward 0.8, turn atan2(0.6, 0.8), about 0.64 radians. (0, 0, 0.5) is shorter than
  // one and passes unchanged.
  for (const Case k : {Case{Vec3(0, 0, 2), 1, 0}, Case{Vec3(1.2f, 0, 1.6f), 0.8f, std::atan2(0.6f, 0.8f)},
                       Case{Vec3(0, 0, 0.5f), 0.5f, 0}}) {
    SCOPED_TRACE(testing::Message() << k.move.x << "," << k.move.z);
    Load();
    driver->move = k.move;
    T().Frames(1);
    EXPECT_EQ(c->m_MoveDirection, k.move) << "the remembered move keeps its length";
    EXPECT_NEAR(c->m_ForwardAmount, k.forward, 1e-5f);
    EXPECT_NEAR(c->m_TurnAmount, k.turn, 1e-5f);
    // The run amount follows the normalised forward amount, not the raw input: 0.8 gives 80
    // although the move's z was 1.6.
    EXPECT_NEAR(c->m_RunAmount, 100 * k.forward, 1e-3f);
  }
}

TEST_F(Locomotion, TheForwardRayBlocksOnlyWhatLiesOnItsMaskWithinItsReach) {
  struct Case {
    const char* name;
    float castDistance, castHeight, wallAhead;
    const char* layer;
    Vec3 move;
    bool blocked;
  };
  const Vec3 ahead(0, 0, 0.5f);
  // Each blocked-by-nothing case changes one thing from the first: the wall's distance, the ray's
  // length, the layer or the ray's height. The wall is 2 high, so a ray at 3 passes over it.
  const Case cases[] = {
      {"wall within reach", 0.6f, 1, 0.4f, "Obstacle", ahead, true},
      {"wall beyond reach", 0.6f, 1, 0.8f, "Obstacle", ahead, false},
      {"a ray of no length never blocks", 0, 1, 0.4f, "Obstacle", ahead, false},
      {"wall on a layer outside the mask", 0.6f, 1, 0.4f, "Default", ahead, false},
      {"ray above the wall", 0.6f, 3, 0.4f, "Obstacle", ahead, false},
      {"the ray looks along the facing, not the move", 0.6f, 1, 0.4f, "Obstacle", Vec3(0.5f, 0, 0), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(ControllerFields({{"ForwarCastDistance", k.castDistance}, {"ForwarCastHeight", k.castHeight}}), Vec3(0),
         Json::array({WallAhead(k.wallAhead, k.layer)}));
    driver->move = k.move;
    T().Frames(1);
    EXPECT_EQ(c->CanMoveForward, !k.blocked);
    EXPECT_EQ(animator->GetBool("CanMove"), !k.blocked);
    // A sideways move has z = 0, so its forward amount is 0 whether blocked or not; that case is
    // decided by the two CanMove checks above.
    EXPECT_FLOAT_EQ(c->m_ForwardAmount, k.blocked ? 0.0f : k.move.z);
  }
}

TEST_F(Locomotion, BlockedAheadItStandsButStillTurnsTowardsTheInput) {
  Load(ControllerFields(), Vec3(0), Json::array({WallAhead(0.4f)}));
  // About 16.7 degrees. Turned that far, the hero sees the wall 0.4 / cos(16.7°), about 0.42,
  // along the ray, which is less than the 0.6 reach, so the way stays blocked throughout the turn.
  const float wanted = std::atan2(0.3f, 1.0f) * platform::kRad2Deg;  // still within the ray's reach of the wall
  driver->move = Vec3(0.3f, 0, 1);
  T().Seconds(2);
  EXPECT_NEAR(Yaw(), wanted, 0.5f);
  EXPECT_FALSE(c->CanMoveForward);
  EXPECT_EQ(animator->GetFloat("Walk"), 0);
  EXPECT_LT(platform::Magnitude(Flat(node->Position())), 0.01f) << "no forward motion";
  EXPECT_LT(platform::Magnitude(Flat(body->Velocity())), 1e-3f);
}

TEST_F(Locomotion, StraightBackItTurnsAtTheStationaryRateAndWalksBackwards) {
  // With root motion off, the body's velocity comes from the controller's speed table and can be
  // compared with exact numbers.
  Load(ControllerFields({{"UseRootMotion", false}}));
  driver->move = Vec3(0, 0, -1);
  T().Frames(1);
  // Only the size is checked: for a move straight back, a half turn to either side is equally
  // short.
  EXPECT_NEAR(std::abs(c->m_TurnAmount), platform::kPi, 1e-5f);
  EXPECT_EQ(c->m_ForwardAmount, -1);
  // A radian turn amount times the stationary 180 (a negative forward amount clamps the blend).
  EXPECT_NEAR(std::abs(Yaw()), platform::kPi * 180 * kDt, 1e-3f);
  EXPECT_EQ(animator->GetFloat("Walk"), 0);
  const Vec3 v = Flat(body->Velocity());
  EXPECT_NEAR(platform::Magnitude(v), 2, 1e-4f) << "the walking speed";
  // The direction is measured against the facing after this frame's turn of about 9.4 degrees, so
  // the velocity follows the body and not the world -z of the input. The forward amount of -1 lies
  // below the running threshold, hence -1 x 2.
  EXPECT_NEAR(glm::dot(v, node->Forward()), -2, 1e-4f) << "backwards along the facing";
}

TEST_F(Locomotion, AJumpLeavesOnlyFromTheGround) {
  struct Case {
    const char* name;
    float startHeight;
    bool jumps;
  };
  for (const Case k : {Case{"standing", 0, true}, Case{"in the air", 2, false}}) {
    SCOPED_TRACE(k.name);
    Load(ControllerFields(), Vec3(0, k.startHeight, 0));
    // Lets the ground check settle before the jump: the standing hero is grounded, and the one
    // started at 2 is falling but still clear of the floor.
    T().Frames(3);
    ASSERT_EQ(c->m_IsGrounded, !k.startHeight);
    driver->jump = true;
    T().Frames(1);
    // Holds in both cases, so it cannot tell a jump from a fall; the animator state and the
    // vertical velocity below do that.
    EXPECT_FALSE(c->m_IsGrounded);
    EXPECT_FALSE(animator->GetBool("OnGround")) << "in the update of the jump";
    // The transition may still be blending, with "Jump" only as the next state, or already be
    // complete, so both are looked at.
    const bool towardsJump = animator->GetNextStateInfo().IsName("Jump") || animator->GetCurrentStateInfo().IsName("Jump");
    EXPECT_EQ(towardsJump, k.jumps);
    if (k.jumps) {
      EXPECT_EQ(body->Velocity().y, 12);
      // A probe of no length cannot find the floor the hero is just leaving, which would ground it
      // again in the frame of the take-off.
      EXPECT_EQ(c->m_GroundCheckDistance, 0);
      EXPECT_EQ(c->m_GroundCheckDistanceOffset, 0);
      // On the ground the vertical position is frozen; unless that is released, the upward
      // velocity could not lift the body.
      EXPECT_FALSE(platform::HasAny(body->Constraints(), RigidbodyConstraints::FreezePositionY));
    } else {
      EXPECT_LE(body->Velocity().y, 0);
    }
  }
}

TEST_F(Locomotion, ThroughTheFlightTheProbeReachesOutOnlyOnceTheBodyFalls) {
  Load();
  T().Frames(3);
  driver->jump = true;
  T().Frames(1);
  int rising = 0, falling = 0, frames = 0;
  // The limit of 180 frames, three seconds, ends the loop if the hero never lands; the ASSERT
  // after it then reports that.
  while (!c->m_IsGrounded && frames < 180) {
    T().Frames(1);
    ++frames;
    // In the frame of the landing the probe distances belong to neither phase, so that frame is
    // not counted or checked.
    if (c->m_IsGrounded) break;
    if (body->Velocity().y > 0) {
      ++rising;
      EXPECT_EQ(c->m_GroundCheckDistance, 0.01f);
      EXPECT_EQ(c->m_GroundCheckDistanceOffset, 0.01f);
    } else {
      ++falling;
      EXPECT_EQ(c->m_GroundCheckDistance, 0.2f);
      EXPECT_EQ(c->m_GroundCheckDistanceOffset, 0.1f);
    }
  }
  // Makes sure both branches really ran. Without these counts, a flight that ended at once would
  // pass with no distance checked.
  EXPECT_GT(rising, 10);
  EXPECT_GT(falling, 10);
  ASSERT_TRUE(c->m_IsGrounded) << "landed";
  EXPECT_TRUE(platform::HasAny(body->Constraints(), RigidbodyConstraints::FreezePositionY));
  T().Seconds(1);
  EXPECT_NEAR(node->Position().y, 0, 1e-3f);
}

TEST_F(Locomotion, WhileInteractingItNeitherMovesNorTurns) {
  Load();
  T().Frames(2);
  animator->SetBool("Interacting", true);
  T().Frames(1);  // the flag is read at the end of each move
  ASSERT_TRUE(c->Interacting);
  const Vec3 p = node->Position();
  driver->move = Vec3(1, 0, 1);
  T().Seconds(1);
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
  EXPECT_LT(platform::Distance(Flat(node->Position()), Flat(p)), 1e-4f);
  // While interacting, the input is treated like a zero move: the facing is recorded instead of
  // (1, 0, 1).
  EXPECT_EQ(c->m_MoveDirection, node->Forward());
  EXPECT_EQ(animator->GetFloat("Walk"), 0);

  animator->SetBool("Interacting", false);
  // The first of these moves still runs with the old flag and only picks up the cleared one at its
  // end, so turning starts with the second.
  T().Frames(3);
  EXPECT_GT(Yaw(), 1) << "free again, it turns towards the input";
}

TEST_F(Locomotion, AtThreeQuartersTheSpeedTableRunsWhileTheAnimatorStillWalks) {
  struct Case {
    float forward, speed, runTarget;
  };
  // The speed table switches at "not below 0.75", the animator's "Run" at "above 0.75".
  for (const Case k : {Case{0.74f, 0.74f * 2, 3}, Case{0.75f, 0.75f * 5, 3}, Case{0.76f, 0.76f * 5, 76}}) {
    SCOPED_TRACE(k.forward);
    // Starts far back to leave room on the floor: the fastest case covers about 11.4 in three
    // seconds.
    Load(ControllerFields({{"UseRootMotion", false}}), Vec3(0, 0, -15));
    driver->move = Vec3(0, 0, k.forward);
    T().Frames(1);
    EXPECT_NEAR(body->Velocity().z, k.speed, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 0, 1e-5f);
    T().Seconds(3);
    EXPECT_NEAR(animator->GetFloat("Run"), k.runTarget, 0.1f);
  }
}

TEST_F(Locomotion, WithoutAProbeItSaysSoOnceAndStaysPut) {
  Load(ControllerFields({{"m_Grounder", nullptr}}));
  driver->move = Vec3(1, 0, 1);
  T().Seconds(1);
  // A second holds many moves, but the error must appear once and not once per move.
  EXPECT_EQ(T().log().Count("There is No Grounder Assign To this Object", platform::LogLevel::Error), 1u);
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
  // Unlike a zero move, which records the facing, a move without a probe leaves the remembered
  // direction untouched.
  EXPECT_EQ(c->m_MoveDirection, Vec3(0));
  EXPECT_EQ(animator->GetFloat("Walk"), 0);
  EXPECT_LT(platform::Magnitude(Flat(node->Position())), 1e-3f);
}

TEST_F(Locomotion, TheFootSolverEasesTowardsFullOnTheGroundAndHalfInTheAir) {
  // Passing model components replaces the default list, so the Animator has to be named again
  // beside the solver. The weight starts at 0 so that the easing can be seen from its beginning.
  Load(ControllerFields(), Vec3(0), Json::array(),
       Json::array({{{"type", "Animator"}}, {{"type", "GrounderFullBodyBiped"}, {"fields", {{"weight", 0}}}}}));
  auto* ik = T().Object("Hero/Model").GetComponent<platform::GrounderFullBodyBiped>();
  T().Frames(1);
  EXPECT_NEAR(ik->weight, 2 * kDt, 1e-6f) << "at most 2 x dt per move";
  T().Seconds(1);
  // At 2 per second the weight needs half a second to reach 1, and it stops there exactly.
  EXPECT_EQ(ik->weight, 1);
  driver->jump = true;
  T().Frames(2);
  // Two airborne moves take 2/60 each off the full weight, leaving about 0.933 on the way to 0.5.
  EXPECT_NEAR(ik->weight, 1 - 2 * 2 * kDt, 1e-6f) << "the jump's update and the next one are airborne";
}

TEST_F(Locomotion, AirborneGravityIsScaledByTheMultiplier) {
  // Driven once per physics step, as a follower is: the extra force acts on every step.
  for (const float multiplier : {1.0f, 2.0f}) {
    SCOPED_TRACE(multiplier);
    // High enough that the hero is still falling after 25 steps even at twice gravity.
    Load(ControllerFields({{"m_GravityMultiplier", multiplier}}), Vec3(0, 5, 0));
    driver->inPhysicsStep = true;
    T().Frames(25, platform::Clock::kFixedStep);
    // The expected speed assumes one move per physics step; a different count would make the check
    // below meaningless.
    ASSERT_EQ(driver->calls, 25);
    EXPECT_NEAR(body->Velocity().y, -9.81f * multiplier * 25 * platform::Clock::kFixedStep, 0.01f);
  }
}

// The body's height at every physics step, before the step runs.
class HeightRecorder : public platform::Behaviour {
 public:
  // Grows for as long as the scene runs, so a reader has to remember where the part of interest
  // begins.
  std::vector<float> heights;
  void OnPhysicsStep() override { heights.push_back(Node().Position().y); }
};

TEST_F(Locomotion, AStandingJumpRisesAndFallsAtTwiceGravityAtAnyFrameRate) {
  constexpr float h = platform::Clock::kFixedStep;
  constexpr float v0 = 12;        // m_JumpPower
  constexpr float a = 2 * 9.81f;  // twice gravity
  // The time spent above half a metre, between where the heights cross it:
  // clear of the take-off and of the probe that catches the ground at landing.
  constexpr float kAbove = 0.5f;
  // Finds the first sample above the threshold (i) and the first one back at or below it (j), then
  // interpolates both crossings. Heights 0.4, 0.7, 0.6, 0.3 give i = 1, j = 3, and rise and fall
  // of 1/3 each, so the time above is 2 h.
  const auto timeAbove = [&](const std::vector<float>& y) {
    // Starts at 1 because the interpolation reads y[i - 1].
    std::size_t i = 1;
    while (i < y.size() && y[i] <= kAbove) ++i;
    std::size_t j = i;
    while (j < y.size() && y[j] > kAbove) ++j;
    // A flight that never crosses the threshold both ways counts as 0, which then fails the
    // comparison with the expected air time.
    if (i >= y.size() || j >= y.size()) return 0.0f;
    const float rise = (kAbove - y[i - 1]) / (y[i] - y[i - 1]);
    const float fall = (y[j - 1] - kAbove) / (y[j - 1] - y[j]);
    return h * (static_cast<float>(j - i) - rise + fall);
  };
  // A 2 g flight as the fixed step integrates it (velocity, then position):
  // after n steps the height is h (n v0 - a h n (n + 1) / 2). Its apex is
  // 3.55 m (the continuous 3.67 m lies 3 % above).
  std::vector<float> reference;
  // Eighty steps run past the return to the starting height, so both crossings are found. The
  // reference has no floor and simply goes below zero.
  for (int n = 0; n < 80; ++n)
    reference.push_back(h * (static_cast<float>(n) * v0 - a * h * static_cast<float>(n * (n + 1)) / 2));
  const float expectedApex = *std::max_element(reference.begin(), reference.end());
  const float expectedAirTime = timeAbove(reference);
  struct Flight {
    double fps;
    float apex = 0, airTime = 0;
  };
  std::vector<Flight> flights;
  for (const double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    Load();
    auto& recorder = node->Owner().AddComponent<HeightRecorder>();
    // Settles the hero on the floor first; the ten frames take a different time at each rate,
    // which does not matter as only heights after the jump are used.
    T().Frames(10, 1 / fps);
    ASSERT_TRUE(c->m_IsGrounded);
    driver->jump = true;
    // Marks where the jump begins, so that the settling steps stay out of the measured flight.
    const std::size_t before = recorder.heights.size();
    T().Frames(static_cast<int>(3 * fps), 1 / fps);
    ASSERT_TRUE(c->m_IsGrounded) << "landed";
    const std::vector<float> y(recorder.heights.begin() + static_cast<std::ptrdiff_t>(before), recorder.heights.end());
    Flight f{fps, *std::max_element(y.begin(), y.end()), timeAbove(y)};
    // Two per cent is tighter than the 3 % between the stepped and the continuous apex, so the
    // flight has to match the stepped one.
    EXPECT_NEAR(f.apex, expectedApex, 0.02f * expectedApex);
    EXPECT_NEAR(f.airTime, expectedAirTime, 0.02f * expectedAirTime);
    flights.push_back(f);
  }
  // The rates must also agree with each other, with the 30 fps flight as the base. It exists here
  // because a failed ASSERT above would have left the test.
  for (const Flight& f : flights) {
    SCOPED_TRACE(f.fps);
    EXPECT_NEAR(f.apex, flights[0].apex, 0.02f * flights[0].apex);
    EXPECT_NEAR(f.airTime, flights[0].airTime, 0.02f * flights[0].airTime);
  }
}

TEST_F(Locomotion, WalkingOffALedgeItFallsInsteadOfHovering) {
  // A platform 2 high whose edge lies half a metre ahead.
  Load(ControllerFields({{"UseRootMotion", false}}), Vec3(0, 2, 0),
       Json::array({Box("Ledge", Vec3(0, 1, -0.75f), Vec3(4, 2, 2.5f))}));
  T().Frames(10);
  ASSERT_TRUE(c->m_IsGrounded);
  // Half input at the walking speed of 2 is 1 per second, so the edge is reached after about half
  // a second and a second remains for the fall.
  driver->move = Vec3(0, 0, 0.5f);
  T().Seconds(1.5);
  EXPECT_GT(node->Position().z, 1) << "walked off the edge";
  EXPECT_NEAR(node->Position().y, 0, 0.05f) << "down on the floor";
  EXPECT_TRUE(c->m_IsGrounded);
}

TEST_F(Locomotion, OnTheGroundTheModelLeansIntoTheMoveAndInTheAirItDoesNot) {
  struct Case {
    const char* name;
    Vec3 move;
    float leanAngle, startHeight;
    Vec3 target;  // Euler angles the model eases towards, at 5 x dt a frame
  };
  // The targets are the lean angle times the move: pitch 10 x 1 = 10, 10 x 0.05 = 0.5 and 15 x 1 =
  // 15, and roll -10 x 0.5 = -5.
  const Case cases[] = {
      {"full ahead leans forward", Vec3(0, 0, 1), 10, 0, Vec3(10, 0, 0)},
      {"a crawl ahead already leans fully (the run amount is clamped to 1)", Vec3(0, 0, 0.05f), 10, 0,
       Vec3(0.5f, 0, 0)},
      {"to the right it rolls left, without pitch", Vec3(0.5f, 0, 0), 10, 0, Vec3(0, 0, -5)},
      {"the lean angle scales it", Vec3(0, 0, 1), 15, 0, Vec3(15, 0, 0)},
      {"in the air it does not lean", Vec3(0, 0, 1), 10, 3, Vec3(0)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(ControllerFields({{"m_LeanAngle", k.leanAngle}}), Vec3(0, k.startHeight, 0));
    driver->move = k.move;
    T().Frames(1);
    // One frame covers 5/60 of the way from no rotation, so a target of 10 degrees shows as about
    // 0.83.
    const platform::Quat expected = platform::Slerp(platform::Quat(1, 0, 0, 0), platform::Euler(k.target), 5 * kDt);
    // The local rotation leaves out the hero's own turn, which the sideways case also causes.
    const platform::Quat model = T().Object("Hero/Model").Node().LocalRotation();
    EXPECT_LT(platform::Angle(model, expected), 0.01f);
  }
}

TEST_F(Locomotion, TheAngleToTheMoveIsTheShortestSignedTurnFromTheNewFacing) {
  struct Case {
    const char* name;
    float yaw;      // the hero's facing at the start
    float moveYaw;  // the move's direction
  };
  const Case cases[] = {
      {"to the right", 0, 90},
      {"to the left", 0, -90},
      {"straight back", 0, 180},
      {"across the back, the short way round", 190, 170},
      {"across the back, the other way", 170, -170},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load();
    // Set before the first frame, so that the first move already starts from this facing.
    node->SetRotation(platform::Euler(0, k.yaw, 0));
    const float r = k.moveYaw * platform::kDeg2Rad;
    // The inverse of Yaw(): sine to x and cosine to z.
    driver->move = Vec3(std::sin(r), 0, std::cos(r));
    T().Frames(1);
    // From the facing after this move's turn to the move, in (-180, 180].
    float expected = std::fmod(k.moveYaw - Yaw() + 540.0f, 360.0f) - 180.0f;
    // The fold above yields [-180, 180), so the lower end is moved to 180. For a facing of -170
    // and a move at 170, 340 + 540 = 880 leaves 160, and minus 180 that is -20, the short way
    // round.
    if (expected == -180.0f) expected = 180.0f;
    EXPECT_NEAR(c->m_AngleDiff, expected, 1e-3f);
    EXPECT_NEAR(animator->GetFloat("AngleDeltaRad"), expected * platform::kDeg2Rad, 1e-5f);
  }
}

TEST_F(Locomotion, TurnJumpHeightAndJumpForwardFollowTheirTargetsWithATenthOfASecondDamping) {
  // Falling from 3 m while moving ahead and to the right: every target moves.
  Load(ControllerFields({{"UseRootMotion", false}}), Vec3(0, 3, 0));
  driver->move = Vec3(0.6f, 0, 0.8f);
  // A copy of the damping state for one animator float. The velocity has to live on from frame to
  // frame, as each SmoothDamp step continues from it.
  struct Damped {
    const char* name;
    float value = 0, velocity = 0;
  };
  Damped turn{"Turn"}, height{"JumpHeight"}, forward{"JumpForward"};
  // About 0.4 seconds, short enough that the hero is still in the air at the last frame.
  for (int frame = 0; frame < 25; ++frame) {
    T().Frames(1);
    ASSERT_FALSE(c->m_IsGrounded);
    // The targets as this frame's move saw them (the body's vertical speed changes only in steps).
    turn.value = platform::SmoothDamp(turn.value, c->m_TurnAmount, turn.velocity, 0.1f, kDt);
    height.value = platform::SmoothDamp(height.value, body->Velocity().y, height.velocity, 0.1f, kDt);
    forward.value = platform::SmoothDamp(forward.value, c->m_ForwardAmount, forward.velocity, 0.1f, kDt);
    for (const Damped* d : {&turn, &height, &forward})
      EXPECT_NEAR(animator->GetFloat(d->name), d->value, 1e-4f) << d->name << " at frame " << frame;
  }
  // Shows that the heights compared above were not all close to zero.
  EXPECT_LT(height.value, -2) << "the fall was under way";
  EXPECT_GT(std::abs(body->Velocity().y - animator->GetFloat("JumpHeight")), 0.5f) << "damped, not set";
}

TEST_F(Locomotion, RootMotionIsScaledByTheMoveSpeedMultiplier) {
  // Both runs take the same frames with the same input, so the speeds can be compared index by
  // index.
  std::vector<float> speeds[2];
  for (int run = 0; run < 2; ++run) {
    Load(ControllerFields({{"m_MoveSpeedMultiplier", run == 0 ? 1.0 : 2.0}}));
    driver->move = Vec3(0, 0, 1);
    for (int frame = 0; frame < 60; ++frame) {
      T().Frames(1);
      speeds[run].push_back(body->Velocity().z);
    }
  }
  // Without this, two runs that stood still would pass, as 0 is twice 0.
  EXPECT_GT(speeds[0].back(), 0.5f) << "the animation walks the character";
  for (std::size_t i = 0; i < speeds[0].size(); ++i)
    EXPECT_NEAR(speeds[1][i], 2 * speeds[0][i], 1e-4f + 1e-4f * std::abs(speeds[0][i])) << "frame " << i;
}

TEST_F(Locomotion, InTheAirItMovesAheadAtTheAirSpeedTimesTheForwardAmount) {
  struct Case {
    float airSpeed, forward;
  };
  // 5 x 0.6 = 3, 7 x 0.6 = 4.2 and 5 x 1 = 5. The ground's table would give 0.6 x 2 = 1.2 for the
  // first, so the air speed is clearly a separate one.
  for (const Case k : {Case{5, 0.6f}, Case{7, 0.6f}, Case{5, 1}}) {
    SCOPED_TRACE(testing::Message() << k.airSpeed << " x " << k.forward);
    Load(ControllerFields({{"UseRootMotion", false}, {"m_AirMovementSpeed", k.airSpeed}}), Vec3(0, 3, 0));
    driver->move = Vec3(0, 0, k.forward);
    T().Frames(5);
    ASSERT_FALSE(c->m_IsGrounded);
    EXPECT_NEAR(body->Velocity().z, k.airSpeed * k.forward, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 0, 1e-5f);
  }
}

}  // namespace

// The rays layer of the debug drawing shows the forward ray in red, stopping
// at what blocks it.
TEST_F(Locomotion, TheRaysLayerDrawsTheForwardRayUpToWhatBlocksIt) {
  // At 0.4 the wall cuts the ray short; at 5 it is out of reach and the ray is drawn at its full
  // 0.6.
  for (const float wallAhead : {0.4f, 5.0f}) {
    SCOPED_TRACE(wallAhead);
    Load(ControllerFields(), Vec3(0), Json::array({WallAhead(wallAhead)}));
    auto& draw = T().engine().GetService<platform::DebugDraw>();
    // Switched on before the frame whose ray is wanted, and again for each case, since Load brings
    // a new engine.
    draw.SetLayer(platform::DebugLayer::Rays, true);
    driver->move = Vec3(0, 0, 0.5f);
    T().Frames(1);
    const platform::DebugSegment* forward = nullptr;
    for (const auto& s : draw.Segments())
      if (s.color == platform::DebugDraw::kRed) forward = &s;
    ASSERT_NE(forward, nullptr);
    EXPECT_NEAR(forward->from.y, node->Position().y + 1, 1e-3f) << "cast from ForwarCastHeight";
    const float reach = forward->to.z - forward->from.z;
    // The wall's distance is taken from the ray's own start, so a start that is not exactly at z =
    // 0 does not upset the comparison.
    EXPECT_NEAR(reach, std::min(0.6f, wallAhead - forward->from.z), 0.02f);
  }
}
