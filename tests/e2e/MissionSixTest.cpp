// Mission 6, the timed run in Town East, on the shipped content: after the
// baker's conversation the player gets into the car; driving off starts a
// countdown on the HUD, and he drives through four checkpoints to the finish. The
// scripted player beats the clock through the controls alone; one who stops
// once the clock runs sees it reach zero and the failed panel, and Restart
// plays the mission again from the start with a full countdown.
#include <gtest/gtest.h>

#include "BotRun.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiInput.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

constexpr double kBudgetSeconds = 60;  // from the start to the completion; the bot needs about 30
constexpr int kClock = 45;             // the countdown's seconds
constexpr const char* kCourse = "Missions/Mission 6/Course/";
const char* const kSteps[] = {"Checkpoint 1", "Checkpoint 2", "Checkpoint 3", "Checkpoint 4", "Finish"};

struct MissionSix : BotRun {
  void SetUp() override {
    data::UnlockLevel.Set(6);  // the story has come this far
    StartScene("Game Play", 6);
  }
  GameObject& Label() { return t.Object("HUD/Countdown"); }
  bool Counting() { return Label().ActiveInHierarchy(); }
  // The seconds the countdown reads (-1 while it is not on the HUD).
  int Reads() {
    if (!Counting()) return -1;
    return std::stoi(Label().GetComponent<RichText>()->text);
  }
  std::size_t Logged(const std::string& text) { return t.log().Count(text); }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
};

TEST_F(MissionSix, TheBotDrivesTheCourseInOrderAndStopsTheClockWithTimeToSpare) {
  std::vector<std::string> shown;  // the course's steps in the order they came up
  int full = -1, least = 1000;     // what the countdown read first, and at the end
  bool inCarWhenCounting = true, talked = false;
  const bool done = PlayUntil(kBudgetSeconds, [&] {
    talked |= player.Player().Acting() == "conversation";
    for (const char* step : kSteps)
      if (t.Object(std::string(kCourse) + step).ActiveInHierarchy() && (shown.empty() || shown.back() != step))
        shown.push_back(step);
    if (const int reads = Reads(); reads >= 0) {
      if (full < 0) full = reads;
      least = std::min(least, reads);
      inCarWhenCounting &= !t.Object("Player").ActiveInHierarchy();
    }
    return Logged("Mission 6 Activity Completed") > 0u;
  });
  ASSERT_TRUE(done) << "not done in " << kBudgetSeconds << " s; steps seen: " << shown.size();
  EXPECT_TRUE(talked);
  EXPECT_EQ(shown, (std::vector<std::string>(std::begin(kSteps), std::end(kSteps))));
  EXPECT_EQ(full, kClock);
  EXPECT_GE(least, kClock / 4) << "the finish came with too little time left";
  EXPECT_TRUE(inCarWhenCounting);
  EXPECT_FALSE(Counting()) << "the countdown is still on the HUD";
  // The clock was stopped, not left to run out: the time it had left passes
  // and nothing fails (the bot's hands off, the complete panel stays).
  t.Seconds(least + 2.0);
  EXPECT_FALSE(Counting());
  EXPECT_FALSE(t.Object("HUD/Failed").ActiveInHierarchy());
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveInHierarchy());
  EXPECT_EQ(data::UnlockLevel.Get(), 7);
  NoErrors();
}

TEST_F(MissionSix, AClockLeftToRunOutFailsTheMissionAndRestartPlaysItAgainWithAFullCountdown) {
  ASSERT_TRUE(PlayUntil(30, [&] { return Counting(); })) << "the clock never started";
  // The player stops: nothing but time passes.
  player.Player().Idle();
  int last = Reads();
  bool readZero = false, countedDown = true;
  for (int frame = 0; frame < 50 * 60 && Counting(); ++frame) {
    t.Frames(1);
    if (!Counting()) break;
    countedDown &= Reads() <= last;
    last = Reads();
    readZero |= last == 0;
  }
  EXPECT_TRUE(countedDown);
  EXPECT_TRUE(readZero);
  EXPECT_TRUE(t.Object("HUD/Failed").ActiveInHierarchy());
  EXPECT_FALSE(t.Object("Missions/Mission 6/Course").ActiveInHierarchy()) << "the course stays open after the failure";
  EXPECT_EQ(Logged("Mission 6 Activity Failed"), 1u);
  EXPECT_EQ(Logged("Mission 6 Activity Completed"), 0u);
  // Restart on the failed panel loads the scene again: the mission starts over.
  ASSERT_TRUE(PlayUntil(10, [&] { return Logged("Mission 6 Activity Start") == 2u; })) << "Restart did not start it again";
  int full = -1;
  const bool done = PlayUntil(kBudgetSeconds, [&] {
    if (full < 0) full = Reads();
    return Logged("Mission 6 Activity Completed") > 0u;
  });
  EXPECT_TRUE(done) << "the second run did not finish";
  EXPECT_EQ(full, kClock);
  EXPECT_FALSE(t.Object("HUD/Failed").ActiveInHierarchy());
  NoErrors();
}

// Walks through places on foot, then leaves the frames to the bot.
class WalkBy final : public app::BotAbility {
 public:
  explicit WalkBy(std::vector<Vec3> places) : places_(std::move(places)) {}
  const char* Name() const override { return "walk by"; }
  bool Wants(const app::BotView& view) override {
    while (next_ < places_.size() && std::hypot(view.position.x - places_[next_].x, view.position.z - places_[next_].z) < 0.5f)
      ++next_;
    return view.mode == app::BotMode::OnFoot && next_ < places_.size();
  }
  void Act(const app::BotView& view, app::BotControls& out) override {
    app::StickFor(view, places_[next_] - view.position, out.horizontal, out.vertical);
  }
  bool Done() const { return next_ == places_.size(); }

 private:
  std::vector<Vec3> places_;
  std::size_t next_ = 0;
};

// Walking past the car instead of getting in opens the course but starts no
// clock; back by the car, the car step returns, and the clock starts only once
// the car leaves the kerb.
TEST_F(MissionSix, WalkingAwayFromTheCarStartsNoClockAndTheCarStepComesBackByTheCar) {
  GameObject& carStep = t.Object("Missions/Mission 6/Car");
  ASSERT_TRUE(PlayUntil(20, [&] { return carStep.ActiveInHierarchy() && player.Player().Acting() == "on foot"; }));
  // Through the car's box and out at the front, then a while away, then back beside the car.
  auto walk = std::make_unique<WalkBy>(std::vector<Vec3>{{-13.8f, 0, 3}, {-13.8f, 0, 14}, {-13.8f, 0, 20}});
  WalkBy& away = *walk;
  player.Player().Add(std::move(walk));
  bool startedOnFoot = false;
  ASSERT_TRUE(PlayUntil(20, [&] {
    startedOnFoot |= Counting();
    return away.Done();
  }));
  EXPECT_FALSE(carStep.ActiveInHierarchy());
  EXPECT_TRUE(t.Object(std::string(kCourse) + "Checkpoint 1").ActiveInHierarchy());
  EXPECT_FALSE(startedOnFoot || Counting()) << "the clock started with the player on foot";
  auto back = std::make_unique<WalkBy>(std::vector<Vec3>{{-13.8f, 0, 8}});
  WalkBy& returned = *back;
  player.Player().Add(std::move(back));
  ASSERT_TRUE(PlayUntil(20, [&] { return returned.Done(); }));
  EXPECT_TRUE(carStep.ActiveInHierarchy()) << "the car step did not come back by the car";
  EXPECT_FALSE(t.Object(std::string(kCourse) + "Checkpoint 1").ActiveInHierarchy());
  // The bot takes over: into the car, and the clock starts as it drives off.
  GameObject& hero = t.Object("Player");
  bool onFootWhenStarted = false;
  const bool done = PlayUntil(kBudgetSeconds, [&] {
    if (Reads() == kClock) onFootWhenStarted |= hero.ActiveInHierarchy();
    return Logged("Mission 6 Activity Completed") > 0u;
  });
  EXPECT_TRUE(done);
  EXPECT_FALSE(onFootWhenStarted);
  NoErrors();
}

// The HUD's Skip completes the mission wherever it stands: the clock stops
// with it, so no failure follows the completion.
TEST_F(MissionSix, SkippingTheMissionWhileTheClockRunsStopsTheClock) {
  ASSERT_TRUE(PlayUntil(30, [&] { return Counting(); })) << "the clock never started";
  player.Player().Idle();
  t.engine().GetService<UiInput>().Touch(t.Object("HUD/Skip"));
  t.Frames(1);
  ASSERT_EQ(Logged("Mission 6 Activity Completed"), 1u);
  EXPECT_FALSE(Counting());
  t.Seconds(kClock + 2.0);
  EXPECT_FALSE(t.Object("HUD/Failed").ActiveInHierarchy()) << "the mission failed after it was complete";
  EXPECT_EQ(Logged("Mission 6 Activity Completed"), 1u);
  NoErrors();
}

TEST_F(MissionSix, DrivingWithTheClockRunningAllocatesNothing) {
  ASSERT_TRUE(PlayUntil(30, [&] { return Counting() && Reads() <= kClock - 2; })) << "the clock never started";
  ASSERT_TRUE(t.Object(std::string(kCourse) + "Checkpoint 1").ActiveInHierarchy());
  testing_support::StartCountingAllocations();
  PlayUntil(1.0, [] { return false; });
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did the work: the bot drove on, the clock ticked.
  EXPECT_EQ(player.Player().Acting(), "drive");
  EXPECT_TRUE(t.Object(std::string(kCourse) + "Checkpoint 1").ActiveInHierarchy());
  EXPECT_LE(Reads(), kClock - 3);
}

}  // namespace
