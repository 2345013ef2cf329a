// The life of one mission: selection by the stored number, start, delays,
// completion and failure through the panels, and the analytics texts.
#include <gtest/gtest.h>

#include <fstream>

#include "data/PrefKeys.h"
#include "missions/Activity.h"
#include "missions/ActivityManager.h"
#include "platform/engine/Clock.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RichText.h"
#include "support/GamePlayFixture.h"
#include "ui/EnvironmentSceneLoadManager.h"
#include "ui/UIManager.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// Builds one mission object as scene text. The leading comma lets the result follow another object
// in the list, so several calls can simply be joined with +. The fields argument is pasted between
// braces as it stands, so it must be bare key and value pairs separated by commas, and neither
// argument is escaped.
std::string Mission(const std::string& name, const std::string& fields) {
  return R"(, { "name": ")" + name + R"(", "children": [ { "name": "Start", "position": [4, 0, 2] } ],
      "components": [ { "type": "Activity", "fields": {)" + fields + R"(} } ] })";
}

// Only Mission 3 names a start position. It points at the mission's own Start child at x 4, which
// is how a test can tell that the player was moved there.
const std::string kThreeMissions =
    Mission("Mission 1", R"("Cash": 10)") + Mission("Mission 3", R"("Cash": 30, "PlayerInitPosition": "@/Mission 3/Start")") +
    Mission("Mission 3b", R"("Cash": 31)");
// Index 3 is listed twice on purpose, so that a test can tell "first match" from "every match" and
// "last match".
const std::string kEntries = R"([ { "LevelIndex": 1, "m_Activity": "@/Mission 1#Activity" },
    { "LevelIndex": 3, "m_Activity": "@/Mission 3#Activity" },
    { "LevelIndex": 3, "m_Activity": "@/Mission 3b#Activity" } ])";

// For scenes that hold Mission 1 alone: kEntries would point at objects such a scene does not
// have.
const std::string kMission1Entry = R"([ { "LevelIndex": 1, "m_Activity": "@/Mission 1#Activity" } ])";

struct Missions : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  // The stored number has to be set before the scene loads, because by the end of the one frame
  // run here the mission has been selected and started. Tests that need their own mission pass a
  // matching pair of mission text and entries.
  void Start(int activity, const std::string& missions = kThreeMissions, const std::string& entries = kEntries) {
    data::Activity.Set(activity);
    t.Load(GamePlayScene(missions, entries));
    t.Frames(1);
  }
  bool Active(const char* path) { return t.Object(path).ActiveSelf(); }
};

// The number 3 fits two entries. The first in list order wins, and both the mission with another
// number and the second match end up inactive.
TEST_F(Missions, OnlyTheFirstMatchingMissionStartsAndPlacesThePlayer) {
  Start(3);
  EXPECT_FALSE(Active("Mission 1"));
  EXPECT_TRUE(Active("Mission 3"));
  EXPECT_FALSE(Active("Mission 3b"));
  EXPECT_EQ(missions::ActivityManager::Instance()->currentActivity.Get(),
            t.Object("Mission 3").GetComponent<missions::Activity>());
  EXPECT_NEAR(t.Object("Player").Node().Position().x, 4.0f, 1e-5f);
  EXPECT_TRUE(t.log().Contains("Mission 3 Activity Start"));
  EXPECT_FALSE(t.Object("Player").GetComponent<Rigidbody>()->IsKinematic());
}

// No entry carries 42, so no mission becomes current, yet the player's body must not stay
// kinematic or he could not move in a scene without a mission.
TEST_F(Missions, NoMatchStartsNothingButStillReleasesThePlayer) {
  Start(42);
  EXPECT_FALSE(Active("Mission 1"));
  EXPECT_FALSE(Active("Mission 3"));
  EXPECT_FALSE(Active("Mission 3b"));
  EXPECT_FALSE(missions::ActivityManager::Instance()->currentActivity);
  EXPECT_FALSE(t.Object("Player").GetComponent<Rigidbody>()->IsKinematic());
  // With no current mission this call must return quietly and leave the completion panel hidden.
  missions::ActivityManager::Instance()->CurrentActivityComplete();  // nothing to complete
  EXPECT_FALSE(Active("HUD/Complete"));
}

// Start has already run one frame, in which the mission reports its start. A delay of 0 still puts
// the start events off to the following frame instead of firing them along with the report.
TEST_F(Missions, ZeroStartDelayFiresOnTheNextFrame) {
  Start(1, Mission("Mission 1", R"("OnInitDelayTimer": 0, "OnInit": [
      { "target": "@/Managers#GameManager", "call": "GoogleAnalytic", "arg": "began" } ])"), kMission1Entry);
  EXPECT_TRUE(t.log().Contains("Mission 1 Activity Start"));
  EXPECT_FALSE(t.log().Contains("began"));
  t.Frames(1);
  EXPECT_EQ(t.log().Count("began"), 1u);
}

// The delay counts game time only: 1.0 s before the pause and 1.4 s after it make 2.4 s, just
// short of 2.5, and the last 0.2 s brings it to 2.6. The 10 s spent paused would otherwise have
// used up the delay four times over.
TEST_F(Missions, CompletionDelayIsHeldByAPause) {
  Start(1);
  auto* mission = t.Object("Mission 1").GetComponent<missions::Activity>();
  mission->ActivityComplete(2.5f);
  t.Seconds(1.0);
  ui::UIManager::Instance()->Pause();
  t.Seconds(10.0);
  EXPECT_FALSE(Active("HUD/Complete"));
  ui::UIManager::Instance()->Resume();
  t.Seconds(1.4);
  EXPECT_FALSE(Active("HUD/Complete"));
  t.Seconds(0.2);
  EXPECT_TRUE(Active("HUD/Complete"));
  // The reward text is an X followed by the mission's Cash, which is 10 for Mission 1.
  EXPECT_EQ(t.Object("HUD/Complete/Reward").GetComponent<RichText>()->text, "X10");
}

// A repeated OnActivityInit waits out the 0.5 s delay again: nothing new after 0.4 s, the second
// event by 0.6 s. The start report stays at one, since it belongs to the first start only.
TEST_F(Missions, ASecondStartFiresTheStartEventsAgainWithoutPlacingOrReporting) {
  Start(1, Mission("Mission 1", R"("OnInitDelayTimer": 0.5, "OnInit": [
      { "target": "@/Managers#GameManager", "call": "GoogleAnalytic", "arg": "began" } ])"), kMission1Entry);
  t.Seconds(1);
  ASSERT_EQ(t.log().Count("began"), 1u);
  t.Object("Mission 1").GetComponent<missions::Activity>()->OnActivityInit();
  t.Seconds(0.4);
  EXPECT_EQ(t.log().Count("began"), 1u);  // after the delay, not at once
  t.Seconds(0.2);
  EXPECT_EQ(t.log().Count("began"), 2u);
  EXPECT_EQ(t.log().Count("Mission 1 Activity Start"), 1u);
}

// The log is cleared before each outcome and then compared whole, so an extra line or a changed
// order fails the test. Failing a mission that has already completed still goes through, as
// nothing in the first outcome blocks the second.
TEST_F(Missions, CompletionReportsBeforeItsEventsAndFailureFiresItsOwn) {
  Start(1, Mission("Mission 1", R"("OnComplete": [
      { "target": "@/Managers#GameManager", "call": "GoogleAnalytic", "arg": "completion events" } ],
      "OnFailed": [ { "target": "@/Managers#GameManager", "call": "GoogleAnalytic", "arg": "failure events" } ])"),
        kMission1Entry);
  t.Seconds(2.5);
  t.log().Clear();
  auto* mission = t.Object("Mission 1").GetComponent<missions::Activity>();
  // Without an argument the completion runs within the call, so the log can be read with no frame
  // in between.
  mission->ActivityComplete();
  // The seconds since its start on a line of their own, after the report.
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"Mission 1 Activity Completed", "Mission 1 took 2.5 s",
                                                        "completion events"}));
  t.log().Clear();
  mission->ActivityFailed();
  EXPECT_TRUE(Active("HUD/Failed"));
  // The log hears of it, the analytics do not.
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"Mission 1 Activity Failed", "failure events"}));
}

// The level goes up by one only when the two stored numbers are equal: 3 and 3 give 4, 0 and 0
// give 1. Replaying an earlier mission (2 of 3) or being ahead of the unlocked level (5 of 3)
// leaves it alone.
TEST_F(Missions, UnlockRaisesTheLevelOnlyWhenTheMissionIsTheHighestUnlocked) {
  const struct {
    int activity, unlockBefore, unlockAfter;
  } cases[] = {{3, 3, 4}, {2, 3, 3}, {5, 3, 3}, {0, 0, 1}};
  // Starts no mission; the manager is needed, but the unlock works from the stored numbers alone.
  Start(42);
  for (const auto& c : cases) {
    data::Activity.Set(c.activity);
    data::UnlockLevel.Set(c.unlockBefore);
    missions::ActivityManager::Instance()->NextActivityUnlock();
    EXPECT_EQ(data::UnlockLevel.Get(), c.unlockAfter) << c.activity << " with " << c.unlockBefore;
  }
}

TEST_F(Missions, AMissionAuthoredInactiveSaysWhyItNeverStarts) {
  Start(1, R"(, { "name": "Mission 1", "active": false, "components": [ { "type": "Activity" } ] })",
        kMission1Entry);
  EXPECT_FALSE(t.log().Contains("Mission 1 Activity Start"));
  // Other errors may be in the log, so only those naming the mission are kept, and there must be
  // exactly one of them.
  std::vector<std::string> why;
  for (const std::string& e : t.log().Texts(LogLevel::Error))
    if (e.find("Mission 1") != std::string::npos) why.push_back(e);
  ASSERT_EQ(why.size(), 1u) << ::testing::PrintToString(t.log().Texts(LogLevel::Error));
  // Searching backwards from position 0 can match only at the start, so this checks a prefix and
  // leaves the rest of the message free to change.
  EXPECT_EQ(why[0].rfind("Mission 1 did not start: the mission is authored inactive", 0), 0u) << why[0];
}

// The check reads the file without the mission having to run. A mission under an inactive parent
// is refused too, although its own flag is not set, and is named by its path from the root, as in
// Missions/Mission 2.
TEST(MissionContent, TheContentCheckNamesAMissionAuthoredInactiveOrUnderAnInactiveParent) {
  testing_support::TempDir dir;
  TestEngine t;
  const struct {
    const char* objects;
    const char* named;  // empty: accepted
  } cases[] = {
      {R"({ "name": "Mission 1", "components": [ { "type": "Activity" } ] })", ""},
      {R"({ "name": "Mission 1", "active": false, "components": [ { "type": "Activity" } ] })", ": Mission 1: "},
      {R"({ "name": "Missions", "active": false, "children": [
          { "name": "Mission 2", "components": [ { "type": "Activity" } ] } ] })", ": Missions/Mission 2: "},
  };
  for (const auto& c : cases) {
    // The same file is overwritten for each case. The stream is a temporary, so it is closed, and
    // the text written out, before CheckFile opens the file.
    const std::string path = dir.Path() + "/Check.json";
    std::ofstream(path) << R"({ "scene": "Check", "objects": [ )" << c.objects << " ] }";
    std::string error;
    const bool ok = t.engine().Scenes().CheckFile(path, error);
    EXPECT_EQ(ok, std::string(c.named).empty()) << error;
    if (*c.named) {
      EXPECT_EQ(error.rfind(path + c.named + "the mission is authored inactive", 0), 0u) << error;
    }
  }
}

// There is no guard against a second completion: the report and the events run again. Whatever is
// wired to OnComplete therefore has to bear being called twice, as the unlock does.
TEST_F(Missions, CompletingTwiceRunsTheWholeCompletionTwice) {
  Start(1, Mission("Mission 1", R"("OnComplete": [
      { "target": "@/Managers#ActivityManager", "call": "NextActivityUnlock" } ])"), kMission1Entry);
  // Equal to the stored mission number 1, so that the first completion can raise it to 2.
  data::UnlockLevel.Set(1);
  auto* mission = t.Object("Mission 1").GetComponent<missions::Activity>();
  mission->ActivityComplete();
  mission->ActivityComplete();
  EXPECT_EQ(t.log().Count("Mission 1 Activity Completed"), 2u);
  // The unlock fired twice, but only the first found "Activity" equal to "UnlockLevel".
  EXPECT_EQ(data::UnlockLevel.Get(), 2);
}

// The skip line comes after the ordinary completion report. The time reads 0.0 because only the
// single frame of Start has passed.
TEST_F(Missions, CompletionThroughTheManagerReportsCompletedThenSkip) {
  Start(1);
  t.log().Clear();
  missions::ActivityManager::Instance()->CurrentActivityComplete();
  EXPECT_EQ(t.log().Texts(),
            (std::vector<std::string>{"Mission 1 Activity Completed", "Mission 1 took 0.0 s", "Mission 1 Skip"}));
  EXPECT_TRUE(Active("HUD/Complete"));
}

TEST_F(Missions, ManagerFailureShowsOnlyThePanelWhileTheMissionsFailureTakesTheFocus) {
  Start(1);
  missions::ActivityManager::Instance()->ActivityFailed();
  EXPECT_TRUE(Active("HUD/Failed"));
  EXPECT_FALSE(ui::UIManager::Instance()->isFocus);
  // Hidden by hand, so that the next check proves the mission's own failure opens the panel again.
  t.Object("HUD/Failed").SetActive(false);
  t.Object("Mission 1").GetComponent<missions::Activity>()->ActivityFailed();
  EXPECT_TRUE(Active("HUD/Failed"));
  EXPECT_TRUE(ui::UIManager::Instance()->isFocus);
}

// An extra component for the scene's Managers object, with a leading comma so that it can follow
// those already there.
const char* kEnvironment =
    R"(, { "type": "EnvironmentSceneLoadManager", "fields": { "sceneName": ["Env A", "Env B"] } })";

// The index counts from 0, so 1 picks Env B. It becomes the active scene while the game scene
// stays loaded, hence two loaded scenes.
TEST_F(Missions, TheEnvironmentLoadsBesideTheSceneWhileThePlayerIsHeld) {
  data::Activity.Set(1);
  data::EnironmentIndex.Set(1);
  t.Load(GamePlayScene(kThreeMissions, kEntries, kEnvironment));
  t.Frames(1);
  auto* body = t.Object("Player").GetComponent<Rigidbody>();
  EXPECT_TRUE(body->IsKinematic());  // the mission released it, the loader holds it again
  EXPECT_TRUE(Active("HUD/Loading"));
  t.Frames(2);
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_FALSE(Active("HUD/Loading"));
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Env B");
  EXPECT_EQ(t.engine().Scenes().Loaded().size(), 2u);
}

// With two names the valid indices are 0 and 1: 2 is the first past the end, 5 lies well beyond it
// and -1 before the start.
TEST(MissionEnvironment, AnIndexOutsideTheListLoadsNothingAndSaysSo) {
  for (int index : {2, 5, -1}) {
    SCOPED_TRACE(index);
    TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
    data::Activity.Set(1);
    data::EnironmentIndex.Set(index);
    t.Load(GamePlayScene(kThreeMissions, kEntries, kEnvironment));
    t.Frames(3);
    EXPECT_EQ(t.engine().Scenes().Loaded().size(), 1u);
    EXPECT_TRUE(t.log().Contains("Environment index " + std::to_string(index) +
                                     " is outside the 2 environment scenes of Managers",
                                 LogLevel::Error));
    // A refused load must not leave the player held, since no finished load would come to release
    // him.
    EXPECT_FALSE(t.Object("Player").GetComponent<Rigidbody>()->IsKinematic());
  }
}

}  // namespace
