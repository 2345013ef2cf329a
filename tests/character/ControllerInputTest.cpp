// The player's input on a small floor: scripted sticks and buttons, a main
// camera (or none), the hub that ticks the input, and the real locomotion.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "HumanoidScene.h"
#include "character/CharacterController.h"
#include "character/ControllerInputManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "support/Testing.h"

namespace {

using namespace character_test;
using character::CharacterController;
using character::ControllerInputManager;

// Compared with == against log entries below, so it must match the logged warning character for
// character, including the spaces where the adjacent literals join.
constexpr const char* kNoCamera =
    "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
    "camera-relative controls.";

class PlayerInput : public ::testing::Test {
 protected:
  // Owns the loaded scene. `input` and `c` point into it, so they dangle once it is reset and are
  // valid only after Load has looked them up again.
  std::unique_ptr<testing_support::TestEngine> engine;
  ControllerInputManager* input = nullptr;
  CharacterController* c = nullptr;

  testing_support::TestEngine& T() { return *engine; }
  // Looked up on each call because Load replaces the engine; a reference kept across a Load would
  // belong to the old one.
  platform::ScriptedInput& Script() { return T().engine().GetService<platform::Input>().Script(); }

  // `cameraRotation`: Euler angles of the main camera; none for a scene without one.
  void Load(std::optional<Vec3> cameraRotation = Vec3(15, 0, 0)) {
    // Destroys the old engine before the next is built. Assigning alone would construct the second
    // one while the first was still alive.
    engine.reset();
    engine = std::make_unique<testing_support::TestEngine>();
    // The hub's Player field refers to the Hero's Animator by path, so the name "Hero" has to stay
    // the same here and in the lookups below.
    Json objects = Json::array(
        {Obj("Hub", Vec3(0), Json::array({{{"type", "GameManager"}, {"fields", {{"Player", "@/Hero#Animator"}}}}})),
         Floor(), Probe(),
         Hero(Vec3(0), ControllerFields(), Json::array({{{"type", "ControllerInputManager"}}}))});
    // Without a rotation no object carries the MainCamera tag, which is the scene the
    // missing-camera tests need.
    if (cameraRotation) {
      Json cam = Obj("Main Camera", Vec3(0, 3, -6), Json::array({{{"type", "Camera"}}, {{"type", "CameraBrain"}}}));
      cam["tag"] = "MainCamera";
      cam["rotation"] = V(*cameraRotation);
      objects.push_back(cam);
    }
    T().Load(SceneJson(objects));
    input = T().Object("Hero").GetComponent<ControllerInputManager>();
    c = T().Object("Hero").GetComponent<CharacterController>();
  }
  void Stick(float h, float v) {
    Script().SetAxis("Horizontal", h);
    Script().SetAxis("Vertical", v);
  }
  float VerticalSpeed() { return T().Object("Hero").GetComponent<platform::Rigidbody>()->Velocity().y; }
  // During a transition into the jump, Jump is still only the next state, so checking the current
  // state alone would miss a jump that has just begun.
  bool TowardsJump() {
    auto* a = T().Object("Hero").GetComponent<platform::Animator>();
    return a->GetCurrentStateInfo().IsName("Jump") || a->GetNextStateInfo().IsName("Jump");
  }
};

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PlayerInput, TheStickMovesRelativeToTheCameraHeadingAtHalfLengthWhileWalking) {
  struct Case {
    const char* name;
    std::optional<Vec3> camera;
    float h, v;
    Vec3 camForward, move;
  };
  // Expected move is (v x heading + h x right) x 0.5, the heading being the camera's forward
  // flattened and brought to length 1. At yaw 90 the heading is +x and right is -z, so stick (1,
  // 1) gives (0.5, 0, -0.5). At pitch 89.9 the flattened forward is only about 0.0017 long yet
  // still yields a full heading; at 90 it vanishes and only the sideways part is left.
  const Case cases[] = {
      {"camera behind, stick diagonal", Vec3(15, 0, 0), 1, 1, Vec3(0, 0, 1), Vec3(0.5f, 0, 0.5f)},
      {"camera turned right", Vec3(15, 90, 0), 1, 1, Vec3(1, 0, 0), Vec3(0.5f, 0, -0.5f)},
      {"camera nearly straight down", Vec3(89.9f, 0, 0), 0, 1, Vec3(0, 0, 1), Vec3(0, 0, 0.5f)},
      {"camera straight down: only the sideways stick moves", Vec3(90, 0, 0), 1, 1, Vec3(0), Vec3(0.5f, 0, 0)},
      {"no camera: world axes", std::nullopt, 1, 1, Vec3(0), Vec3(0.5f, 0, 0.5f)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.camera);
    Stick(k.h, k.v);
    T().Frames(1);
    ExpectVec(input->m_CamForward, k.camForward);
    ExpectVec(input->m_Move, k.move);
    EXPECT_EQ(c->m_MoveDirection, input->m_Move) << "handed to the locomotion as it is";
  }
}

TEST_F(PlayerInput, AFullDiagonalInWalkModeStaysAWalk) {
  Load();
  Stick(1, 1);
  T().Frames(1);
  // Length 0.707 is not normalised: forward 0.5, heading 45 degrees off.
  EXPECT_NEAR(c->m_ForwardAmount, 0.5f, 1e-5f);
  EXPECT_NEAR(c->m_TurnAmount, platform::kPi / 4, 1e-5f);
}

TEST_F(PlayerInput, WithoutACameraItWarnsOnceNamingThePlayer) {
  Load(std::nullopt);
  T().Frames(30);
  // An assertion, because the loop below would pass without checking anything if the warning had
  // never been logged.
  ASSERT_EQ(T().log().Count(kNoCamera, platform::LogLevel::Warning), 1u);
  for (const auto& e : T().log().Entries()) {
    if (e.text == kNoCamera) {
      EXPECT_EQ(e.context, "Hero");
    }
  }
}

TEST_F(PlayerInput, RunTogglesWithEachPressAndPersists) {
  Load();
  Stick(0, 1);
  T().Frames(1);
  EXPECT_FLOAT_EQ(input->m_Move.z, 0.5f) << "starts walking";
  Script().Tap("Run");
  T().Frames(1);
  EXPECT_FLOAT_EQ(input->m_Move.z, 1);
  // Thirty frames without a tap tell a toggle from a button that has to be held: the latter would
  // drop back to 0.5.
  T().Frames(30);
  EXPECT_FLOAT_EQ(input->m_Move.z, 1) << "held without pressing again";
  Script().Tap("Run");
  T().Frames(1);
  EXPECT_FLOAT_EQ(input->m_Move.z, 0.5f) << "a second press walks again";
}

TEST_F(PlayerInput, AJumpRequestLivesForTheFrameOfThePressOnly) {
  Load();
  T().Frames(5);
  Script().Tap("Jump");
  T().Frames(1);
  // The upward speed is there after a single frame, so the press reached the locomotion in the
  // frame it was made, and the request was already cleared by that frame's end.
  EXPECT_EQ(VerticalSpeed(), 12);
  EXPECT_FALSE(input->m_Jump);
}

TEST_F(PlayerInput, WithoutControlTheCharacterGetsAStillMoveAndThePressIsLost) {
  Load();
  Stick(0, 1);
  T().Frames(5);
  const Vec3 lastMove = input->m_Move;
  ASSERT_EQ(lastMove, Vec3(0, 0, 0.5f));

  input->CanControl = false;
  // Points the stick somewhere new, so that an m_Move still being updated would read (0.5, 0, 0)
  // instead of the stored (0, 0, 0.5).
  Stick(1, 0);
  Script().Tap("Jump");
  T().Frames(1);
  // A zero move shows up in the locomotion as the hero's own forward, not as a zero vector.
  EXPECT_EQ(c->m_MoveDirection, T().Object("Hero").Node().Forward()) << "a zero move";
  EXPECT_EQ(input->m_Move, lastMove) << "the stored move is left as it was";
  EXPECT_FALSE(input->m_Jump);
  EXPECT_FALSE(TowardsJump());

  input->CanControl = true;
  Stick(0, 0);
  // Gives a press that had been remembered three frames with control back in which to show itself.
  T().Frames(3);
  EXPECT_FALSE(TowardsJump()) << "the press was not kept for later";
  EXPECT_EQ(VerticalSpeed(), 0);
}

TEST_F(PlayerInput, OnlyAnEnabledInputIsTickedByTheHub) {
  Load();
  T().Frames(1);
  core::GameManager* hub = core::GameManager::Instance().Get();
  ASSERT_NE(hub, nullptr);
  // Other objects may be ticking too, so the checks below compare with this count instead of a
  // fixed number.
  const std::size_t ticking = hub->m_TickUpdate.Size();

  input->SetEnabled(false);
  EXPECT_EQ(hub->m_TickUpdate.Size(), ticking - 1);
  Stick(0, 1);
  T().Frames(2);
  // The only earlier tick ran with the stick at rest, so a zero here means the pushed stick was
  // never read.
  EXPECT_EQ(input->m_Move, Vec3(0));

  input->SetEnabled(true);
  // Exactly the old count: registering twice would give one more.
  EXPECT_EQ(hub->m_TickUpdate.Size(), ticking);
  T().Frames(1);
  EXPECT_EQ(input->m_Move, Vec3(0, 0, 0.5f));
}

TEST_F(PlayerInput, OffTheWorldThePlayerIsPutBackWhereTheSceneHadHimOrAtTheMissionStart) {
  Load();
  T().Frames(10);
  platform::GameObject& hero = T().Object("Hero");
  platform::GameObject& start = T().engine().CreateObject("Mission Start");
  // Turned by 90 degrees while the hero starts at 0, so the second case also shows that the
  // heading is restored, not just the place.
  start.Node().SetPositionAndRotation(Vec3(3, 0, -2), platform::Euler(0, 90, 0));
  const char* kPutBack = "Fell below the kill height (y -101.0) and was put back";
  struct Case {
    const char* name;
    platform::Transform* restart;
    Vec3 expected;
    float expectedYaw;
  };
  for (const Case k : {Case{"no mission running", nullptr, Vec3(0), 0}, Case{"a mission's start", &start.Node(), Vec3(3, 0, -2), 90}}) {
    SCOPED_TRACE(k.name);
    input->SetRestartPoint(k.restart);
    // Both cases run in one engine and share its log, so each waits for one warning more than it
    // started with.
    const std::size_t before = T().log().Count(kPutBack, platform::LogLevel::Warning);
    hero.Node().SetPosition(Vec3(30, 2, 0));  // beyond the edge of the floor
    // Caps the fall at 600 frames, so that a hero who is never put back fails the assertion
    // instead of hanging the test.
    int frames = 0;
    while (T().log().Count(kPutBack, platform::LogLevel::Warning) == before && frames++ < 600) T().Frames(1);
    ASSERT_EQ(T().log().Count(kPutBack, platform::LogLevel::Warning), before + 1);
    EXPECT_TRUE(hero.ActiveSelf());
    EXPECT_LT(platform::Distance(hero.Node().Position(), k.expected), 1e-4f);
    // DeltaAngle wraps around, so a yaw of 359.99 counts as 0.01 away from 0.
    EXPECT_NEAR(platform::DeltaAngle(platform::EulerAngles(hero.Node().Rotation()).y, k.expectedYaw), 0, 0.01f);
    T().Seconds(1);
    EXPECT_TRUE(c->m_IsGrounded) << "standing there again";
    // Looser than the check on the frame of the return, since a second of physics may have shifted
    // him slightly.
    EXPECT_LT(platform::Distance(hero.Node().Position(), k.expected), 0.05f);
  }
}

}  // namespace
