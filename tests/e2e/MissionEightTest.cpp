// Mission 8, "The Man in Yellow", on the shipped content: after the start
// cutscene the scripted player walks to the lookout, where a focus shot shows
// the suspect far up the street; the screen fades to black while half an hour
// passes and the suspect moves to the corner, then fades back; walking up to
// him starts the catch in slow motion, and the time scale is back at 1 before
// the mission completes. A player who pauses or leaves during the slow motion
// is never left in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "BotRun.h"

#include "Autoplay.h"
#include "cutscenes/TimelineManager.h"
#include "data/PrefKeys.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/timeline/Director.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInput.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

using namespace platform;

namespace {

constexpr double kBudgetSeconds = 90;
constexpr double kShortestSeconds = 25;
const std::string kMission = "Missions/Mission 8/";

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

// When each moment began and ended, in unscaled seconds from the mission's start (-1: never).
struct Span {
  double from = -1, to = -1;
  void Track(bool on, double now) {
    if (on && from < 0) from = now;
    if (!on && from >= 0 && to < 0) to = now;
  }
};

struct MissionEight : BotRun {
  void Start(int environment) {
    data::EnironmentIndex.Set(environment);
    data::UnlockLevel.Set(8);  // a player who has come this far
    StartScene("Game Play", 8);
  }
  bool Completed() { return t.log().Contains("Mission 8 Activity Completed"); }
  float FadeAlpha() { return t.Object("Fade/Panel").GetComponent<CanvasGroup>()->alpha; }
  bool FocusLive() {
    GameObject& camera = t.Object(kMission + "Focus Shot/Camera");
    return camera.ActiveInHierarchy() && camera.GetComponent<VirtualCamera>()->priority > 10;
  }
  bool CutscenePlaying() {
    auto* timeline = cutscenes::TimelineManager::_Instance.Get();
    return timeline && timeline->IsTimelinePlaying;
  }
  float SuspectDistance() {
    return glm::length(Flat(t.Object(kMission + "Suspect At Corner").Node().Position() -
                            t.Object("Player").Node().Position()));
  }
  void Touch(const std::string& button) {
    GameObject& b = t.Object(button);
    ASSERT_TRUE(b.ActiveInHierarchy()) << button;
    Engine::Current().GetService<UiInput>().Touch(b);
    t.Frames(1);
  }
  void Frame() {
    t.Frames(1);
    player.Step();
  }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
};

struct Way {
  const char* name;
  bool skip;
  int environment;
};

void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }

struct MissionEightPlayed : MissionEight, ::testing::WithParamInterface<Way> {};

TEST_P(MissionEightPlayed, TheBotCompletesItWithTheCameraMomentsAtTheirStoryPoints) {
  const Way way = GetParam();
  Start(way.environment);
  player.SkipCutscenes(way.skip);
  Span cutscene, focus, black, slow;
  double swapped = -1, frames = 0;
  float swapAlpha = -1, slowScale = 1, distanceAtSlow = -1;
  bool movedDuringFocus = false;
  Vec3 focusedAt{0};
  GameObject& corner = t.Object(kMission + "Suspect At Corner");
  const bool done = PlayUntil(kBudgetSeconds + 2, [&] {
    const double now = ++frames / 60.0;
    cutscene.Track(CutscenePlaying(), now);
    const bool live = FocusLive();
    focus.Track(live, now);
    // Held from half a second into the shot (time to stop from a run).
    const Vec3 at = t.Object("Player").Node().Position();
    if (live && now - focus.from < 0.5) focusedAt = at;
    else if (live) movedDuringFocus |= glm::length(Flat(at - focusedAt)) > 0.2f;
    black.Track(FadeAlpha() > 0.999f, now);
    if (corner.ActiveInHierarchy() && swapped < 0) {
      swapped = now;
      swapAlpha = FadeAlpha();
    }
    const float scale = Time::Scale();
    if (scale < 1 && slow.from < 0) distanceAtSlow = SuspectDistance();
    if (scale < 1) slowScale = std::min(slowScale, scale);
    slow.Track(scale < 1, now);
    return Completed();
  });
  ASSERT_TRUE(done) << "not done in " << kBudgetSeconds << " s; focus " << focus.from << ", slow " << slow.from;
  const double took = frames / 60.0;
  EXPECT_GE(took, kShortestSeconds);
  EXPECT_LE(took, kBudgetSeconds);
  // The cutscene first: watched to its end (8 s), or skipped soon after its button came up.
  ASSERT_GE(cutscene.to, 0);
  if (way.skip) EXPECT_LT(cutscene.to - cutscene.from, 2.5);
  else EXPECT_GT(cutscene.to - cutscene.from, 7.5);
  // Then the focus shot, with the player held still; the screen goes black
  // while it is on, the suspect moves while it is black, and the fade back
  // follows the shot.
  ASSERT_GT(focus.from, cutscene.to);
  EXPECT_FALSE(movedDuringFocus);
  ASSERT_GT(black.from, focus.from);
  EXPECT_LT(black.from, focus.to);
  EXPECT_GE(swapped, black.from);
  EXPECT_FLOAT_EQ(swapAlpha, 1.0f);
  ASSERT_GT(black.to, focus.to);
  EXPECT_LT(FadeAlpha(), 0.001f);
  // The slow motion at the catch, next to the suspect, over before the end.
  ASSERT_GT(slow.from, black.to);
  EXPECT_LT(distanceAtSlow, 3.5f);
  EXPECT_NEAR(slowScale, 0.3f, 1e-4f);
  ASSERT_GT(slow.to, slow.from);
  EXPECT_GT(slow.to - slow.from, 2.5);  // 0.9 s of game time at 0.3
  EXPECT_LT(slow.to, took);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(data::UnlockLevel.Get(), 9);
  NoErrors();
}

INSTANTIATE_TEST_SUITE_P(Ways, MissionEightPlayed,
                         ::testing::Values(Way{"WatchingInTownEast", false, 0}, Way{"SkippingInTownEast", true, 0},
                                           Way{"SkippingInTownWest", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the screen is back from black the suspect waits 40 s: a player who
// stands still loses him, the failed panel comes, and its Restart plays the
// mission again to its end.
TEST_F(MissionEight, APlayerWhoWaitsLosesTheSuspectAndRestartPlaysItAgain) {
  Start(0);
  player.SkipCutscenes(true);
  GameObject& confront = t.Object(kMission + "Confront");
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return confront.ActiveInHierarchy(); }));
  player.Player().Idle();  // hands off from here
  double waited = 0;
  for (; waited < 45 && !t.Object("HUD/Failed").ActiveInHierarchy(); waited += 1.0 / 60) t.Frames(1);
  ASSERT_TRUE(t.Object("HUD/Failed").ActiveInHierarchy());
  EXPECT_NEAR(waited, 40, 0.2);
  EXPECT_FALSE(t.Object(kMission + "Suspect At Corner").ActiveInHierarchy());
  EXPECT_FALSE(confront.ActiveInHierarchy());
  EXPECT_FALSE(Completed());
  EXPECT_EQ(Time::Scale(), 1.0f);
  // The bot presses Restart on the panel; the mission starts over and is finished.
  ASSERT_TRUE(PlayUntil(kBudgetSeconds + 5, [&] { return Completed(); }));
  EXPECT_EQ(t.log().Count("Mission 8 Activity Start"), 2u);
  NoErrors();
}

// The HUD's Skip completes the mission before the catch: the shot and the
// suspect's 40 s end with it, so the complete panel is never followed by the
// failed one.
struct Moment {
  const char* name;
  bool (*reached)(MissionEight&);
};

void PrintTo(const Moment& moment, std::ostream* os) { *os << moment.name; }

struct MissionEightSkippedBeforeTheCatch : MissionEight, ::testing::WithParamInterface<Moment> {};

TEST_P(MissionEightSkippedBeforeTheCatch, ItDoesNotFailAfterwards) {
  Start(0);
  player.SkipCutscenes(true);
  MissionEight& self = *this;
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return GetParam().reached(self); }));
  player.Player().Idle();
  Touch("HUD/Skip");
  ASSERT_TRUE(Completed());
  bool failed = false;
  for (int frame = 0; frame < 45 * 60; ++frame) {
    t.Frames(1);
    failed |= t.Object("HUD/Failed").ActiveInHierarchy();
  }
  EXPECT_FALSE(failed);
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveInHierarchy());
  EXPECT_EQ(Time::Scale(), 1.0f);
  NoErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, MissionEightSkippedBeforeTheCatch,
    ::testing::Values(Moment{"DuringTheFocusShot", [](MissionEight& m) { return m.FocusLive(); }},
                      // The screen is back and the fade's panel lets touches through again.
                      Moment{"WhileTheSuspectWaits",
                             [](MissionEight& m) {
                               return m.t.Object(kMission + "Confront").ActiveInHierarchy() &&
                                      !m.t.Object("Fade/Panel").GetComponent<CanvasGroup>()->blocksRaycasts;
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// What a player may press while the slow motion is on, and where that leaves the time scale.
struct Press {
  const char* name;
  const char* first;   // a HUD button
  const char* second;  // then one on the panel it opened, or nullptr
};

void PrintTo(const Press& press, std::ostream* os) { *os << press.name; }

struct MissionEightSlowMotion : MissionEight, ::testing::WithParamInterface<Press> {};

TEST_P(MissionEightSlowMotion, ThePlayerIsNeverLeftInIt) {
  const Press press = GetParam();
  Start(0);
  player.SkipCutscenes(true);
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Time::Scale() < 1; }));
  Touch(press.first);
  if (press.second) Touch(press.second);
  // However the scene goes on (the bot plays it out, or the main menu comes),
  // no frame from here runs slowed, and the mission is not completed slowed.
  float lowest = 1;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    t.Frames(1);
    lowest = std::min(lowest, Time::Scale());
    if (Engine::Current().Scenes().Active()->Name() == "Game Play") player.Step();
  }
  EXPECT_EQ(lowest, 1.0f);
  EXPECT_EQ(Time::Scale(), 1.0f);
  NoErrors();
}

INSTANTIATE_TEST_SUITE_P(Presses, MissionEightSlowMotion,
                         ::testing::Values(Press{"PauseThenResume", "HUD/Pause Button", "HUD/Pause/Resume"},
                                           Press{"PauseThenMainMenu", "HUD/Pause Button", "HUD/Pause/Main Menu"},
                                           Press{"SkipTheMission", "HUD/Skip", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Steady frames of the mission's busiest stretches: the watched cutscene, the
// focus shot blending in, and the walk to the suspect after the fade.
struct Stretch {
  const char* name;
  bool (*reached)(MissionEight&);
};

void PrintTo(const Stretch& stretch, std::ostream* os) { *os << stretch.name; }

struct MissionEightSteadyFrames : MissionEight, ::testing::WithParamInterface<Stretch> {};

TEST_P(MissionEightSteadyFrames, AllocateNothing) {
  Start(0);
  MissionEight& self = *this;
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return GetParam().reached(self); }));
  for (int frame = 0; frame < 10; ++frame) Frame();
  testing_support::StartCountingAllocations();
  for (int frame = 0; frame < 40; ++frame) Frame();
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_TRUE(GetParam().reached(self)) << "still in the stretch";
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, MissionEightSteadyFrames,
    ::testing::Values(
        Stretch{"Cutscene",
                [](MissionEight& m) {
                  auto* timeline = cutscenes::TimelineManager::_Instance.Get();
                  return m.CutscenePlaying() && timeline->playableDirector->Time() > 1.2;
                }},
        Stretch{"FocusShotBlendingIn", [](MissionEight& m) { return m.FocusLive() && m.FadeAlpha() < 0.001f; }},
        Stretch{"WalkToTheSuspect",
                [](MissionEight& m) {
                  return m.t.Object(kMission + "Confront").ActiveInHierarchy() && m.FadeAlpha() < 0.001f &&
                         m.SuspectDistance() > 8;
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
