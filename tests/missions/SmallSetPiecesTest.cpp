// The task switch (the stored "Task", inside and outside the variants), the
// environment switched on at creation and the brief panel of its own.
#include <gtest/gtest.h>

#include "data/PrefKeys.h"
#include "missions/Mission_Brief.h"
#include "missions/Scene_Changer.h"
#include "platform/ui/Text.h"
#include "support/GamePlayFixture.h"

using namespace platform;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// The stored Activity must be 1, as Start sets it, for this entry's LevelIndex to match and lead
// to the mission "Tasks".
const std::string kEntry = R"([ { "LevelIndex": 1, "m_Activity": "@/Tasks#Activity" } ])";

// `tasks` is spliced in as raw JSON, so it must be a complete array with its brackets. The result
// opens with a comma because it continues a list of objects. A starts active, B and C inactive.
std::string TasksMission(const std::string& tasks) {
  return R"(, { "name": "Tasks", "components": [ { "type": "Activity" },
      { "type": "Scene_Changer", "fields": { "Tasks": )" + tasks + R"( } } ], "children": [
      { "name": "A" }, { "name": "B", "active": false }, { "name": "C", "active": false } ] })";
}
const std::string kThree = R"([ "@/Tasks/A", "@/Tasks/B", "@/Tasks/C" ])";

struct Tasks : ::testing::Test {
  TestEngine t;
  // Loads a fresh scene on each call, so pointers from an earlier call must be looked up again.
  // The log is cleared last, which leaves the error counts below to Task_checker alone.
  void Start(const std::string& tasks = kThree) {
    data::Activity.Set(1);
    t.Load(GamePlayScene(TasksMission(tasks), kEntry));
    t.Frames(2);
    t.log().Clear();
  }
  // Joins the names of the active variants: "B" means B alone, "AC" would mean two left on, and an
  // empty string none.
  std::string Shown() {
    std::string s;
    for (const char* n : {"A", "B", "C"})
      if (t.Object(std::string("Tasks/") + n).ActiveSelf()) s += n;
    return s;
  }
};

TEST_F(Tasks, TheStoredTaskPicksTheOneVariantShown) {
  const struct {
    int task;  // -2: never stored
    const char* shown;
    bool error;
  } cases[] = {{-2, "A", false}, {0, "A", false}, {1, "B", false}, {2, "C", false},
               // Outside the variants: an error naming the number, and the first variant.
               {3, "A", true}, {-1, "A", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.task);
    // The unset case works only as the first row, since later rows run after a value has been
    // stored.
    if (c.task != -2) data::Task.Set(c.task);
    Start();
    // Start from a wrong picture, A off and C on, so that even task 0 has to switch one variant on
    // and another off.
    t.Object("Tasks/A").SetActive(false);
    t.Object("Tasks/C").SetActive(true);
    ASSERT_EQ(missions::Scene_Changer::instance.Get(), t.Object("Tasks").GetComponent<missions::Scene_Changer>());
    missions::Scene_Changer::instance->Task_checker();
    EXPECT_EQ(Shown(), std::string(c.shown));
    const auto errors = t.log().Texts(LogLevel::Error);
    // The count is asserted, not expected, because errors[0] is read next.
    ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_NE(errors[0].find("the stored Task " + std::to_string(c.task) + " is outside Tasks (3 variants)"),
                std::string::npos)
          << errors[0];
    }
    data::Task.Set(0);
  }
}

TEST_F(Tasks, NoVariantsShowsNothingAndSaysSo) {
  Start("[]");
  missions::Scene_Changer::instance->Task_checker();
  EXPECT_EQ(Shown(), "A");  // untouched
  ASSERT_EQ(t.log().Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(t.log().Texts(LogLevel::Error)[0].find("no variant is shown"), std::string::npos);
}

TEST(City_Activator, SwitchesItsEnvironmentOnWhenCreated) {
  TestEngine t;
  // No frame runs between the load and the check, so the switch has to act while the scene is
  // being created.
  t.Load(R"({ "scene": "S", "objects": [
      { "name": "City", "active": false },
      { "name": "Switch", "components": [ { "type": "City_Activator", "fields": { "Env": "@/City" } } ] } ] })");
  EXPECT_TRUE(t.Object("City").ActiveSelf());
}

TEST(Mission_Brief, SetsTheTextAndShowsThePanelForFiveSeconds) {
  TestEngine t;
  // The panel starts at scale 0 and neither tween plays by itself, so only InfoFunc can make it
  // grow.
  t.Load(R"({ "scene": "S", "objects": [
      { "name": "Brief", "components": [ { "type": "Mission_Brief", "fields": {
          "Info": "@/Info#Button", "Mission_Panel": "@/Panel", "txt": "@/Panel/Text#Text" } } ] },
      { "name": "Info", "components": [ { "type": "Button" } ] },
      { "name": "Panel", "scale": [0, 0, 0], "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
          { "id": "Positive", "kind": "Scale", "from": [0, 0, 0, 0], "to": [1, 1, 1, 0], "duration": 0.5, "autoplay": false },
          { "id": "Negative", "kind": "Scale", "from": [1, 1, 1, 0], "to": [0, 0, 0, 0], "duration": 0.5, "autoplay": false } ] } } ],
        "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] } ] })");
  auto* brief = t.Object("Brief").GetComponent<missions::Mission_Brief>();
  brief->Brief("Catch the thief");
  EXPECT_EQ(t.Object("Panel/Text").GetComponent<Text>()->text, "Catch the thief");
  brief->InfoFunc();
  EXPECT_FALSE(t.Object("Info").ActiveSelf());
  // One second outlasts the half-second "Positive" tween.
  t.Seconds(1);
  EXPECT_NEAR(t.Object("Panel").Node().LocalScale().x, 1, 1e-4f);
  // 1 + 3.9 = 4.9 s, just short of the five; the next 0.2 s passes them.
  t.Seconds(3.9);
  EXPECT_FALSE(t.Object("Info").ActiveSelf());
  t.Seconds(0.2);
  EXPECT_TRUE(t.Object("Info").ActiveSelf());
  // Time for the half-second "Negative" tween to shrink the panel again.
  t.Seconds(1);
  EXPECT_NEAR(t.Object("Panel").Node().LocalScale().x, 0, 1e-4f);
}

}  // namespace
