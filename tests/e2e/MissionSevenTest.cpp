// Mission 7, the parcel, on the shipped content: the postmaster hands over
// the parcel whose address the stored "Task" picks (the bakery, walked to and
// handed in at the door with the action button; or the garage, driven to in
// the car); the game never stores the key itself. The scripted player completes every variant in
// both towns within the time budget, and sees only the objective of the
// variant in play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BotRun.h"
#include "PlayerBot.h"

#include "data/PrefKeys.h"
#include "dialogue/DialogueManager.h"
#include "platform/ui/RichText.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

constexpr double kMinSeconds = 25, kBudgetSeconds = 90;
const char* const kMission = "Missions/Mission 7/";

// The steps of each variant, in the order they come up.
const std::vector<std::string> kBakerySteps = {"Bakery/Door"};
const std::vector<std::string> kGarageSteps = {"Garage/Car", "Garage/Drive"};

struct MissionSeven : BotRun {
  void Start(int task, int town) {
    data::Task.Set(task);
    data::EnironmentIndex.Set(town);
    data::UnlockLevel.Set(7);
    StartScene("Game Play", 7);
  }
  bool Shown(const std::string& step) { return t.Object(kMission + step).ActiveInHierarchy(); }
};

struct Variant {
  int task;
  int town;
  const char* address;  // the variant shown
  bool outside;         // the stored number is outside the variants: an error, and the first one
};

struct MissionSevenVariant : MissionSeven, ::testing::WithParamInterface<Variant> {};

TEST_P(MissionSevenVariant, TheBotCompletesItWithinItsBudgetSeeingOnlyItsObjective) {
  const Variant& v = GetParam();
  Start(v.task, v.town);
  const bool bakery = std::string(v.address) == "Bakery";
  const std::vector<std::string>& own = bakery ? kBakerySteps : kGarageSteps;
  const std::vector<std::string>& other = bakery ? kGarageSteps : kBakerySteps;
  std::vector<std::string> seen;  // the steps as they came up
  std::string otherShown, heard;  // the other variant's step seen; what the postmaster said
  std::string pointedElsewhere;   // an objective off this variant's way
  int started = -1, frame = 0;
  const bool done = PlayUntil(kBudgetSeconds + 5, [&] {
    ++frame;
    if (started < 0 && t.log().Contains("Mission 7 Activity Start")) started = frame;
    for (const std::string& step : own)
      if (Shown(step) && (seen.empty() || seen.back() != step)) seen.push_back(step);
    for (const std::string& step : other)
      if (otherShown.empty() && Shown(step)) otherShown = step;
    if (Shown("Bakery") && Shown("Garage")) otherShown = "both variants";
    // What a player is pointed at (the guide line's target, else the marker) lies on this variant's way.
    if (GameObject* objective = app::PlayerBot::Look(0).objective)
      if (!objective->Node().IsChildOf(t.Object(kMission + std::string("Post Office")).Node()) &&
          !objective->Node().IsChildOf(t.Object(kMission + std::string(v.address)).Node()))
        pointedElsewhere = objective->Name();
    auto talk = dialogue::DialogueManager::_Instance;
    if (talk && talk->isDialoging && talk->dialogueText) heard = talk->dialogueText->text;
    return t.log().Contains("Mission 7 Activity Completed");
  });
  ASSERT_TRUE(done) << "steps seen: " << seen.size() << "; bot: " << player.Player().Acting();
  ASSERT_GE(started, 0);
  const double took = (frame - started) / 60.0;
  RecordProperty("simulated_seconds", std::to_string(took));
  EXPECT_GE(took, kMinSeconds);
  EXPECT_LE(took, kBudgetSeconds);
  EXPECT_EQ(seen, own);
  EXPECT_EQ(otherShown, "") << "the other variant's objective came up";
  EXPECT_EQ(pointedElsewhere, "");
  EXPECT_NE(heard.find(bakery ? "bakery" : "garage"), std::string::npos) << heard;
  EXPECT_FALSE(Shown("Post Office"));
  EXPECT_EQ(data::Task.Get(), v.task) << "the game never writes the key";
  EXPECT_EQ(data::UnlockLevel.Get(), 8);
  const auto errors = t.log().Texts(LogLevel::Error);
  if (v.outside) {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the stored Task " + std::to_string(v.task) + " is outside Tasks (2 variants)"),
              std::string::npos)
        << errors[0];
  } else {
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  // The parcel is handed in at the bakery's door with the context button; the garage takes the car's arrival.
  EXPECT_EQ(t.log().Contains("Autoplay presses Action"), bakery);

}

INSTANTIATE_TEST_SUITE_P(
    Shipped, MissionSevenVariant,
    ::testing::Values(Variant{0, 0, "Bakery", false}, Variant{1, 0, "Garage", false},
                      Variant{0, 1, "Bakery", false}, Variant{1, 1, "Garage", false},
                      // A stored number outside the two: the set piece's first variant, said in the log.
                      Variant{5, 0, "Bakery", true}, Variant{-1, 0, "Bakery", true}),
    [](const auto& info) {
      const Variant& v = info.param;
      return std::string(v.address) + (v.town ? "InTownWest" : "InTownEast") +
             (v.outside ? "FromTask" + std::string(v.task < 0 ? "Minus" : "") + std::to_string(std::abs(v.task)) : "");
    });

// The address stays hidden until the postmaster has been met, and nothing
// but reaching it completes the mission.
TEST_F(MissionSeven, APlayerWhoDoesNothingSeesNoAddressAndIsNeverGivenTheCompletion) {
  Start(1, 0);
  t.Seconds(60);
  EXPECT_TRUE(t.log().Contains("Mission 7 Activity Start"));
  EXPECT_FALSE(t.log().Contains("Mission 7 Activity Completed"));
  EXPECT_TRUE(Shown("Post Office"));
  EXPECT_FALSE(Shown("Bakery"));
  EXPECT_FALSE(Shown("Garage"));
  EXPECT_EQ(data::Task.Get(), 1);
}

// The busiest stretches: running to the bakery, and driving to the garage.
TEST_F(MissionSeven, SteadyFramesOnTheWayToEitherAddressAllocateNothing) {
  const struct {
    int task;
    const char* step;
    const char* acting;
  } stretches[] = {{0, "Bakery/Door", "on foot"}, {1, "Garage/Drive", "drive"}};
  for (const auto& s : stretches) {
    SCOPED_TRACE(s.step);
    Start(s.task, 0);
    ASSERT_TRUE(PlayUntil(60, [&] { return Shown(s.step); }));
    PlayUntil(3, [] { return false; });  // under way, the guide line drawn and faded
    testing_support::StartCountingAllocations();
    PlayUntil(1, [] { return false; });
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    // The frames did the work: still under way to that step.
    EXPECT_TRUE(Shown(s.step));
    EXPECT_EQ(player.Player().Acting(), s.acting);
  }
}

}  // namespace
