// The director playing timelines on a small scene: activation, signals
// (fired once, also when jumped), wrap modes, rebinding, pause and unscaled
// time, transform keys, camera shots and animator states in frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/timeline/Director.h"
#include "platform/timeline/Timeline.h"
#include "support/Testing.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

const char* kScene = R"({
  "scene": "Stage",
  "objects": [
    { "name": "Director", "components": [{ "type": "Director" }] },
    { "name": "Door", "active": false },
    { "name": "Gate" },
    { "name": "Crate", "position": [1, 0, 0] },
    { "name": "Actor", "components": [{ "type": "Animator", "fields": { "controller": "walker" } }] },
    { "name": "Main Camera", "components": [{ "type": "Camera" }, { "type": "CameraBrain" }] },
    { "name": "Game View", "position": [0, 2, -6], "components": [{ "type": "VirtualCamera", "fields": { "priority": 10 } }] },
    { "name": "Shot A", "position": [5, 1, 0], "components": [{ "type": "VirtualCamera", "fields": { "priority": 0 } }] },
    { "name": "Shot B", "position": [-5, 1, 0], "components": [{ "type": "VirtualCamera", "fields": { "priority": 0 } }] }
  ] })";

struct Stage {
  testing_support::TestEngine t{{ZUMBREL_TEST_FIXTURES "/animation"}};
  Director* director = nullptr;
  std::vector<std::string> fired;

  explicit Stage(const std::string& timeline) {
    t.Load(kScene);
    director = t.Object("Director").GetComponent<Director>();
    std::string error;
    auto asset = ReadTimeline(timeline, "timelines/Test.json", error);
    EXPECT_TRUE(asset) << error;
    director->SetAsset(asset);
    director->SetBinding("Door", &t.Object("Door"));
  }
  // Records every signal with this name as it fires.
  void Listen(const std::string& signal) {
    director->signals.push_back({signal, {}});
    director->signals.back().events.AddListener([this, signal] { fired.push_back(signal); });
  }
};

const std::string kSignals = R"({ "duration": 2, "wrap": "WRAP", "tracks": [
    { "name": "Door", "type": "activation", "clips": [{ "start": 0.5, "duration": 1 }] },
    { "name": "Cues", "type": "signal", "signals": [
      { "time": 0, "signal": "Start" }, { "time": 1, "signal": "Middle" }, { "time": 1.9, "signal": "Late" } ] } ] })";

std::string WithWrap(const std::string& wrap) {
  std::string s = kSignals;
  s.replace(s.find("WRAP"), 4, wrap);
  return s;
}

TEST(Director, ActivationFollowsItsClipsAndSignalsFireOnceInOrder) {
  Stage s(WithWrap("hold"));
  s.Listen("Start");
  s.Listen("Middle");
  s.Listen("Late");
  s.director->Play();
  s.t.Frames(1);
  // The first evaluation is at time 0: the signal there fires, the door waits for its clip.
  EXPECT_EQ(s.director->Time(), 0);
  EXPECT_EQ(s.fired, (std::vector<std::string>{"Start"}));
  EXPECT_FALSE(s.t.Object("Door").ActiveSelf());
  s.t.Seconds(0.6);
  EXPECT_TRUE(s.t.Object("Door").ActiveSelf());
  s.t.Seconds(1.0);
  EXPECT_FALSE(s.t.Object("Door").ActiveSelf());
  EXPECT_EQ(s.fired, (std::vector<std::string>{"Start", "Middle"}));
  // Held at the end: still playing, nothing fires again.
  s.t.Seconds(1);
  EXPECT_EQ(s.fired, (std::vector<std::string>{"Start", "Middle", "Late"}));
  s.t.Seconds(1);
  EXPECT_EQ(s.director->State(), DirectorState::Playing);
  EXPECT_EQ(s.director->Time(), 2);
  EXPECT_EQ(s.fired.size(), 3u);
}

TEST(Director, AJumpToTheEndFiresEverySignalItJumpedOnce) {
  Stage s(WithWrap("none"));
  s.Listen("Middle");
  s.Listen("Late");
  int stopped = 0;
  s.director->stopped.AddListener([&] { ++stopped; });
  s.director->Play();
  s.t.Frames(2);
  s.director->SetTime(s.director->Duration() - 0.01);
  s.t.Frames(1);
  EXPECT_EQ(s.fired, (std::vector<std::string>{"Middle", "Late"}));
  s.t.Frames(3);
  EXPECT_EQ(s.fired.size(), 2u);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(s.director->State(), DirectorState::Stopped);
}

// A signal at the very end of a wrap-none timeline that plays it again (a
// repeating beat, a sequence restarted by what it starts) begins a new run,
// which plays on instead of being stopped by the end of the old one.
TEST(Director, ASignalAtTheEndThatPlaysAgainStartsARunThatGoesOn) {
  Stage s(R"({ "duration": 1, "wrap": "none", "tracks": [
      { "name": "Cues", "type": "signal", "signals": [ { "time": 1, "signal": "Again" } ] } ] })");
  s.Listen("Again");
  int restarts = 0;
  s.director->signals.back().events.AddListener([&] {
    if (++restarts > 2) return;
    s.director->Stop();
    s.director->Play();
  });
  s.director->Play();
  s.t.Seconds(1.1);
  EXPECT_EQ(s.fired.size(), 1u);
  EXPECT_EQ(s.director->State(), DirectorState::Playing);
  EXPECT_LT(s.director->Time(), 0.2);
  s.t.Seconds(1);
  EXPECT_EQ(s.fired.size(), 2u);
  s.t.Seconds(1);  // the third time the signal lets the run end
  EXPECT_EQ(s.fired.size(), 3u);
  EXPECT_EQ(s.director->State(), DirectorState::Stopped);
}

TEST(Director, BackwardJumpRearmsTheSignalsAhead) {
  Stage s(WithWrap("hold"));
  s.Listen("Middle");
  s.director->Play();
  s.t.Seconds(1.2);
  ASSERT_EQ(s.fired.size(), 1u);
  s.director->SetTime(0.5);
  s.t.Seconds(0.7);
  EXPECT_EQ(s.fired.size(), 2u);
}

struct WrapCase {
  const char* wrap;
  double after;  // seconds played
  DirectorState state;
  double time;
  int middles;  // times "Middle" fired
};

class DirectorWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(DirectorWrap, AtTheEnd) {
  const WrapCase& c = GetParam();
  Stage s(WithWrap(c.wrap));
  s.Listen("Middle");
  s.director->Play();
  s.t.Frames(1);
  s.t.Seconds(c.after);
  EXPECT_EQ(s.director->State(), c.state) << c.wrap;
  EXPECT_NEAR(s.director->Time(), c.time, 2 * kFrame) << c.wrap;
  EXPECT_EQ(static_cast<int>(s.fired.size()), c.middles) << c.wrap;
}

INSTANTIATE_TEST_SUITE_P(Table, DirectorWrap,
                         ::testing::Values(WrapCase{"hold", 5, DirectorState::Playing, 2, 1},
                                           WrapCase{"none", 5, DirectorState::Stopped, 0, 1},
                                           // Two and a half laps: the middle signal fired in each of three laps.
                                           WrapCase{"loop", 5.1, DirectorState::Playing, 1.1, 3}));

TEST(Director, PauseHoldsAndUnscaledTimeRunsThroughAPausedGame) {
  Stage s(WithWrap("hold"));
  s.director->Play();
  s.t.Seconds(0.5);
  const double at = s.director->Time();
  s.director->Pause();
  s.t.Seconds(0.5);
  EXPECT_EQ(s.director->Time(), at);
  EXPECT_EQ(s.director->State(), DirectorState::Paused);
  s.director->Resume();
  s.t.engine().GetClock().SetScale(0);
  s.t.Seconds(0.5);
  EXPECT_EQ(s.director->Time(), at);
  s.director->updateMode = DirectorUpdateMode::Unscaled;
  s.t.Seconds(0.5);
  EXPECT_NEAR(s.director->Time(), at + 0.5, 2 * kFrame);
}

TEST(Director, RebindingBeforePlayDrivesTheNewObjectOnly) {
  Stage s(WithWrap("none"));
  s.director->SetBinding("Door", &s.t.Object("Gate"));
  s.director->Play();
  s.t.Seconds(0.1);
  EXPECT_FALSE(s.t.Object("Gate").ActiveSelf());
  EXPECT_FALSE(s.t.Object("Door").ActiveSelf());
  s.t.Seconds(0.6);
  EXPECT_TRUE(s.t.Object("Gate").ActiveSelf());
  EXPECT_FALSE(s.t.Object("Door").ActiveSelf());
  EXPECT_EQ(s.director->GetBinding("Door"), &s.t.Object("Gate"));
}

TEST(Director, DisablingTheDirectorStopsItAndHandsBack) {
  Stage s(R"({ "duration": 4, "tracks": [
      { "name": "Door", "type": "activation", "postPlayback": "revert", "clips": [{ "start": 0, "duration": 4 }] } ] })");
  int stopped = 0;
  s.director->stopped.AddListener([&] { ++stopped; });
  s.director->Play();
  s.t.Frames(2);
  EXPECT_TRUE(s.t.Object("Door").ActiveSelf());
  s.t.Object("Director").SetActive(false);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(s.director->State(), DirectorState::Stopped);
  // Reverted to how it was before playing.
  EXPECT_FALSE(s.t.Object("Door").ActiveSelf());
}

TEST(Director, TransformKeysEaseAndRelativeKeysStartFromThePoseAtPlay) {
  Stage s(R"({ "duration": 2, "tracks": [
      { "name": "Crate", "type": "transform", "relative": true, "clips": [{ "start": 0, "duration": 2, "keys": [
        { "time": 0, "position": [0, 0, 0] }, { "time": 1, "position": [0, 0, 4], "ease": "InQuad" },
        { "time": 2, "position": [0, 0, 4], "rotation": [0, 90, 0] } ] }] } ] })");
  s.director->SetBinding("Crate", &s.t.Object("Crate"));
  s.director->Play();
  s.t.Frames(1);
  s.director->SetTime(0.5 - kFrame);
  s.t.Frames(1);
  // InQuad at half way: a quarter of the 4 units.
  EXPECT_NEAR(s.t.Object("Crate").Node().Position().z, 1, 1e-3);
  EXPECT_NEAR(s.t.Object("Crate").Node().Position().x, 1, 1e-5);
  s.t.Seconds(2);
  EXPECT_NEAR(s.t.Object("Crate").Node().Position().z, 4, 1e-4);
  EXPECT_NEAR(s.t.Object("Crate").Node().EulerAngles().y, 90, 1e-2);
}

TEST(Director, CameraShotsAreLiveDuringTheirClipsAndBlendOverTheOverlap) {
  Stage s(R"({ "duration": 4, "tracks": [
      { "name": "Camera", "type": "camera", "clips": [
        { "start": 0, "duration": 2, "camera": "Shot A" }, { "start": 1, "duration": 2, "camera": "Shot B" } ] } ] })");
  auto* brain = s.t.Object("Main Camera").GetComponent<CameraBrain>();
  s.director->SetBinding("Camera", brain);
  s.t.Frames(2);
  EXPECT_EQ(brain->LiveCamera(), s.t.Object("Game View").GetComponent<VirtualCamera>());
  s.director->Play();
  s.t.Seconds(0.5);
  EXPECT_EQ(brain->LiveCamera(), s.t.Object("Shot A").GetComponent<VirtualCamera>());
  EXPECT_NEAR(brain->Output().position.x, 5, 1e-3);
  // Half way through the overlap the view is half way between the shots.
  s.director->SetTime(1.5 - kFrame);
  s.t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), s.t.Object("Shot B").GetComponent<VirtualCamera>());
  EXPECT_NEAR(brain->Output().position.x, 0, 0.05);
  // After the last shot the game's own camera comes back.
  s.t.Seconds(2);
  EXPECT_FALSE(brain->HasOverride());
  s.t.Seconds(3);
  EXPECT_EQ(brain->LiveCamera(), s.t.Object("Game View").GetComponent<VirtualCamera>());
}

TEST(Director, AnimationStatesTakeOverInTheSameFrameAndHandBack) {
  Stage s(R"({ "duration": 3, "wrap": "none", "tracks": [
      { "name": "Actor", "type": "animation", "clips": [{ "start": 0, "duration": 2, "state": "Walk" }] } ] })");
  auto* animator = s.t.Object("Actor").GetComponent<Animator>();
  s.director->SetBinding("Actor", &s.t.Object("Actor"));
  s.t.Frames(2);
  ASSERT_EQ(animator->GetCurrentStateName(), "Idle");
  s.director->Play();
  s.t.Frames(1);
  // The timeline runs before the animators: its state is played in the frame it was set.
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
  s.t.Seconds(2.1);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

}  // namespace
