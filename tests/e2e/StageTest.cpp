// The "Stage" showcase played headless on the shipped content, as a player
// sees it: the opening fade, the cutscene's cameras and people, the follower
// sent to the bench, the conversation typed with its speakers' cameras and
// actions, the focus shot, the fade to black and back, and the skip button.
#include <gtest/gtest.h>

#include <optional>

#include "character/ControllerInputManager.h"
#include "cutscenes/TimelineManager.h"
#include "dialogue/DialogueManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiInput.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct StageRun : ::testing::Test {
  TestEngine t;
  double now = 0;

  void SetUp() override {
    ASSERT_NE(t.engine().Scenes().LoadNow("Stage"), nullptr);
  }
  void Frame() {
    t.Frames(1);
    now += 1.0 / 60.0;
  }
  float Fade() { return t.Object("Fade/Panel").GetComponent<CanvasGroup>()->alpha; }
  bool FadeShown() { return t.Object("Fade/Panel").ActiveSelf(); }
  bool Cutscene() { return cutscenes::TimelineManager::Instance()->IsTimelinePlaying; }
  bool CanControl() { return t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl; }
  CameraBrain& Brain() { return *t.Object("Main Camera").GetComponent<CameraBrain>(); }
  // The brain's view stands where the camera at `path` stands.
  bool ViewFrom(const std::string& path) {
    return Distance(Brain().Output().position, t.Object(path).GetComponent<VirtualCamera>()->State().position) < 0.01f;
  }
  std::string Live() {
    const VirtualCamera* live = Brain().LiveCamera();
    return live ? live->Owner().Name() : "";
  }
  const std::string& Name() { return t.Object("HUD/Dialogue Box/Name").GetComponent<RichText>()->text; }
  const std::string& Said() { return t.Object("HUD/Dialogue Box/Text").GetComponent<RichText>()->text; }
  bool Talking() { return dialogue::DialogueManager::Instance()->isDialoging; }
  // What a humanoid's own animator plays, or blends to.
  std::string_view Doing(const std::string& who) {
    const Animator* a = t.Object(who).GetComponent<Animator>();
    return a->IsInTransition(0) ? a->GetNextStateInfo(0).name : a->GetCurrentStateName(0);
  }
  void Advance() { EXPECT_TRUE(t.engine().GetService<UiInput>().Touch(t.Object("HUD/Dialogue Box/Next")).clicked); }
  // Runs frames until `done` holds (at most `limit` seconds more); the time it held, or none.
  template <class Done>
  std::optional<double> Until(Done done, double limit) {
    for (const double end = now + limit; now < end; Frame())
      if (done()) return now;
    return done() ? std::optional<double>(now) : std::nullopt;
  }
};

TEST_F(StageRun, CutsceneConversationFocusShotAndFadesPlayInTurnAsThePlayerSeesThem) {
  Transform& playerModel = t.Object("Player/Model").Node();
  Transform& rightHand = t.Object("Player/Model/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand").Node();
  Transform& rightShoulder = t.Object("Player/Model/Hips/Spine/Chest/RightUpperArm").Node();
  Animator& mira = *t.Object("Mira/Model").GetComponent<Animator>();
  Animator& player = *t.Object("Player/Model").GetComponent<Animator>();

  // The scene opens black, holds a second and clears over the next.
  Frame();
  EXPECT_TRUE(FadeShown());
  EXPECT_EQ(Fade(), 1.0f);
  Until([] { return false; }, 1.4);
  EXPECT_GT(Fade(), 0.3f);
  EXPECT_LT(Fade(), 0.7f);
  EXPECT_FALSE(Cutscene());
  EXPECT_LT(rightHand.Position().y, rightShoulder.Position().y) << "standing, arms down";

  // Mira's pose before the cutscene: what her own animator plays at rest.
  Transform& miraArm = t.Object("Mira/Model/Hips/Spine/Chest/LeftUpperArm").Node();
  Transform& miraLeg = t.Object("Mira/Model/Hips/RightUpperLeg").Node();
  const Quat armBefore = miraArm.LocalRotation();
  const Quat legBefore = miraLeg.LocalRotation();

  // 1.5 s in the opening sequence plays the cutscene.
  const auto start = Until([&] { return Cutscene(); }, 1);
  ASSERT_TRUE(start);
  EXPECT_NEAR(*start, 1.55, 0.05);
  EXPECT_FALSE(CanControl());
  EXPECT_TRUE(t.Object("HUD/Skip Cutscene").ActiveSelf());
  EXPECT_EQ(playerModel.Parent(), nullptr) << "the timeline has the player's model";
  Until([&] { return !FadeShown() || Fade() == 0; }, 1);
  EXPECT_EQ(Fade(), 0.0f);
  // Before her first clip Mira's model plays the same standing state on her
  // own bones: the same pose, not one turned again from the pose she stood in.
  EXPECT_LT(Angle(miraArm.LocalRotation(), armBefore), 1.5f);
  EXPECT_LT(Angle(miraLeg.LocalRotation(), legBefore), 1.5f);

  // Into the cutscene: the wide shot, the player waving with his raised right hand.
  Until([] { return false; }, *start + 2.5 - now);
  EXPECT_TRUE(ViewFrom("Cutscene/Cameras/Wide"));
  EXPECT_EQ(player.GetCurrentStateName(), "Wave");
  EXPECT_GT(rightHand.Position().y, rightShoulder.Position().y + 0.2f) << "the wave lifts the hand over the shoulder";
  EXPECT_EQ(t.Object("HUD/Player Controls").GetComponent<CanvasGroup>()->alpha, 0.0f);
  // Mira points, then the view is over the player's shoulder.
  Until([] { return false; }, *start + 6 - now);
  EXPECT_EQ(mira.GetCurrentStateName(), "Point");
  Until([] { return false; }, *start + 7.5 - now);
  EXPECT_TRUE(ViewFrom("Cutscene/Cameras/Over Shoulder"));
  EXPECT_EQ(player.GetCurrentStateName(), "Talk");

  // The events clip ends 9.95 s in: play is handed back, with Theo waiting at the bench.
  const auto end = Until([&] { return !Cutscene(); }, 10);
  ASSERT_TRUE(end);
  EXPECT_NEAR(*end - *start, 9.95, 0.05);
  EXPECT_EQ(playerModel.Parent(), &t.Object("Player").Node());
  EXPECT_EQ(t.Object("Player").Node().Position(), playerModel.Position());
  EXPECT_FALSE(t.Object("HUD/Skip Cutscene").ActiveSelf());
  EXPECT_LT(Distance(t.Object("Theo").Node().Position(), t.Object("Stage Marks/Bench Spot").Node().Position()), 2.0f);
  EXPECT_EQ(static_cast<int>(Brain().updateMethod), 0);

  // The cutscene's end opens Mira's conversation: she waves as her first sentence types.
  EXPECT_TRUE(Talking());
  EXPECT_EQ(Name(), "Mira");
  EXPECT_EQ(Said(), "S");
  EXPECT_EQ(Doing("Mira"), "Wave");
  EXPECT_FALSE(CanControl());
  Until([] { return false; }, 1.5);  // the 1.5 s blend into her camera; 66 characters typed in 66 frames
  EXPECT_EQ(Live(), "Mira Cam");
  EXPECT_EQ(Said(), "Sam! You made it. Theo has been waiting by the bench all morning.");
  // The player advances: the next sentence types, rich-text tags and all, while she points.
  Advance();
  const double advanced = now;
  EXPECT_EQ(Said(), "T");
  Until([] { return false; }, 1);
  EXPECT_EQ(Said(), "Take him the map, and <b>mind the crossing</b>.");
  EXPECT_EQ(Doing("Mira"), "Point");
  // Left alone, a sentence is advanced 3.5 s after it began: the player answers.
  const auto answer = Until([&] { return Name() == "Sam"; }, 4);
  ASSERT_TRUE(answer);
  EXPECT_NEAR(*answer - advanced, 3.5, 0.05);
  Until([] { return false; }, 1.2);
  EXPECT_EQ(Live(), "Sam Cam");
  EXPECT_EQ(Said(), "On my way. See you at the corner shop.");
  EXPECT_EQ(Doing("Player"), "Talk");
  EXPECT_FALSE(CanControl());
  const auto talked = Until([&] { return !Talking(); }, 4);
  ASSERT_TRUE(talked);
  EXPECT_NEAR(*talked - *answer, 3.5, 0.05);

  // Half a second later the focus shot of the bench takes the view and the controls.
  const auto focus = Until([&] { return ViewFrom("Focus Shot/Camera") && !Brain().IsBlending(); }, 4);
  ASSERT_TRUE(focus);
  EXPECT_NEAR(*focus - *talked, 0.5 + 1.5, 0.1);
  EXPECT_FALSE(CanControl());

  // The 3 s hold began as the blend into the shot did (1.5 s before it
  // arrived); 0.1 s after it the shot ends and fades to black in half a second...
  const auto black = Until([&] { return Fade() == 1.0f; }, 6);
  ASSERT_TRUE(black);
  EXPECT_NEAR(*black - *focus, 3 - 1.5 + 0.1 + 0.5, 0.1);
  EXPECT_TRUE(CanControl()) << "the focus gave the controls back";
  // ...and 1.5 s after that end the sequence brings the picture back.
  const auto clear = Until([&] { return Fade() == 0.0f; }, 5);
  ASSERT_TRUE(clear);
  EXPECT_NEAR(*clear - *black, 1.0 + 0.5 + 1.0, 0.1);
  Until([] { return false; }, 1.5);
  EXPECT_EQ(Brain().LiveCamera(), t.Object("Player Cam").GetComponent<VirtualCamera>());
  EXPECT_EQ(t.Object("HUD/Player Controls").GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
  EXPECT_TRUE(t.log().Texts(LogLevel::Warning).empty()) << t.log().Texts(LogLevel::Warning).front();
}

TEST_F(StageRun, TheSkipButtonEndsTheCutsceneAndTheRestFollows) {
  ASSERT_TRUE(Until([&] { return Cutscene(); }, 3));
  Until([] { return false; }, 3);
  const PointerHit hit = t.engine().GetService<UiInput>().Touch(t.Object("HUD/Skip Cutscene"));
  EXPECT_TRUE(hit.clicked);
  const double skipped = now;
  const auto end = Until([&] { return !Cutscene(); }, 1);
  ASSERT_TRUE(end);
  EXPECT_LT(*end - skipped, 0.15);
  EXPECT_EQ(t.Object("Player/Model").Node().Parent(), &t.Object("Player").Node());
  EXPECT_EQ(t.Object("Mira/Model").Node().Parent(), &t.Object("Mira").Node());
  // The conversation follows at once, the characters back in their own animators' hands.
  EXPECT_EQ(Name(), "Mira");
  EXPECT_EQ(Doing("Mira"), "Wave");
  EXPECT_FALSE(CanControl());
  ASSERT_TRUE(Until([&] { return Live() == "Mira Cam"; }, 2));
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
}

TEST_F(StageRun, LeavingTheSceneInTheMiddleOfTheCutsceneIsQuiet) {
  ASSERT_TRUE(Until([&] { return Cutscene(); }, 3));
  Until([] { return false; }, 2);
  ASSERT_NE(t.engine().Scenes().LoadNow("Proving Ground"), nullptr);
  t.Frames(2);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
}

}  // namespace
