// Every operation that reaches another manager through its single instance,
// or takes a node, called from an event list with the other side absent or
// destroyed: the call fails as one logged error naming it, the rest of the
// list runs and so does the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "support/Testing.h"

using testing_support::TestEngine;

namespace {

// Builds, for each case, a scene with a button whose click list holds a call that must fail,
// followed by one that switches Probe off. Cases supplies the table, Scene and Call turn a row
// into JSON, and the test loads it, destroys the listed objects, clicks, and compares the error
// log with the expected text. Probe going inactive shows that the list went on after the failure.
// A last test covers a failure that arises when a mission is enabled and not in the called
// operation itself.
struct Case {
  const char* name;
  // Root objects besides "Trigger" and "Probe"; may name "@/Trigger" and "@/Probe".
  std::string objects;
  // The failing entry of Trigger's click list.
  std::string call;
  // Objects destroyed after the load, before the click.
  std::vector<std::string> destroy;
  // The one error the click must log.
  std::string error;
};

// The failing call stands before the Probe call; the other way round, Probe would go inactive even
// if the failure ended the list. The comma after c.objects is left out when there are none, as
// JSON allows no stray one.
std::string Scene(const Case& c) {
  return R"({ "scene": "Missing", "objects": [ )" + c.objects + (c.objects.empty() ? "" : ", ") +
         R"({ "name": "Probe" },
    { "name": "Trigger", "components": [ { "type": "Button", "fields": { "onClick": [ )" +
         c.call + R"(, { "target": "@/Probe", "call": "SetActive", "arg": false } ] } } ] } ] })";
}

// The argument goes in as raw JSON: true stays a bool, while a node path must bring its own
// quotes. Without an argument the "arg" key is left out, which differs from passing null. For
// example, operation Focus with argument true ends in "call": "Focus", "arg": true }.
std::string Call(const std::string& target, const std::string& op, const std::string& arg = "") {
  return R"({ "target": ")" + target + R"(", "call": ")" + op + "\"" + (arg.empty() ? "" : R"(, "arg": )" + arg) + " }";
}

const std::string kRefs = R"({ "name": "Refs", "components": [ { "type": "ManagerRefrences" } ] })";
// Cases that expect kGone destroy this node before the click; those without a hub keep it, so the
// missing hub is their sole cause of failure.
const std::string kStart = R"({ "name": "Start", "position": [1, 0, 2] })";
// A hub with every object it switches between, so only the missing side fails.
const std::string kHub = R"({ "name": "Player", "components": [ { "type": "Animator" } ] },
  { "name": "Car" }, { "name": "Van" }, { "name": "Hub", "components": [ { "type": "GameManager", "fields": {
    "Player": "@/Player#Animator", "player": "@/Player", "PlayerCar": "@/Car", "PlayerVan": "@/Van" } } ] })";
// Both panel fields name the same object, which is enough because these cases fail on a missing
// manager and not on a panel.
const std::string kHud = R"({ "name": "Done" }, { "name": "HUD", "components": [ { "type": "UIManager", "fields": {
    "MissionCompletePanel": "@/Done", "MissionFailedPanel": "@/Done" } } ] })";

// These endings are compared as part of the whole message, so a change of wording where they are
// raised has to be repeated here.
const std::string kNoHub = "no GameManager in the loaded scenes";
const std::string kNoUi = "no UIManager in the loaded scenes";
const std::string kGone = "its argument has been destroyed";

// An expected message names the component type, the operation and the object, then the reason. The
// written-out rows differ in what is absent: a manager that was not in the scene, an object
// destroyed after loading, or a null argument.
std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"HUD skip without an activity manager", kHud, Call("@/HUD#UIManager", "Skip"), {},
       "Event call UIManager.Skip on HUD failed: no ActivityManager in the loaded scenes"},
      {"HUD focus without a hub", kHud, Call("@/HUD#UIManager", "Focus", "true"), {},
       "Event call UIManager.Focus on HUD failed: " + kNoHub},
      {"HUD mission failed without a hub", kHud, Call("@/HUD#UIManager", "MissionFailed"), {},
       "Event call UIManager.MissionFailed on HUD failed: " + kNoHub},
      {"camera update changer without a camera manager",
       R"({ "name": "Changer", "components": [ { "type": "CameraUpdateChanger" } ] })",
       Call("@/Changer#CameraUpdateChanger", "ChangeCameraUpdateMode"), {},
       "Event call CameraUpdateChanger.ChangeCameraUpdateMode on Changer failed: no CameraManager in the loaded scenes"},
      {"activity manager's failure without a HUD",
       R"({ "name": "Missions", "components": [ { "type": "ActivityManager" } ] })",
       Call("@/Missions#ActivityManager", "ActivityFailed"), {},
       "Event call ActivityManager.ActivityFailed on Missions failed: " + kNoUi},
      {"hub places the player at a destroyed start node", kHub + ", " + kStart,
       Call("@/Hub#GameManager", "SetPlayerPosition", R"("@/Start")"), {"Start"},
       "Event call GameManager.SetPlayerPosition on Hub failed: " + kGone},
      {"hub places the car at a destroyed node", kHub + ", " + kStart,
       Call("@/Hub#GameManager", "SetPlayerCarPosition", R"("@/Start")"), {"Start"},
       "Event call GameManager.SetPlayerCarPosition on Hub failed: " + kGone},
      {"hub places the van at a destroyed node", kHub + ", " + kStart,
       Call("@/Hub#GameManager", "SetPlayerVanPosition", R"("@/Start")"), {"Start"},
       "Event call GameManager.SetPlayerVanPosition on Hub failed: " + kGone},
      {"hub places the player at no node", kHub, Call("@/Hub#GameManager", "SetPlayerPosition", "null"), {},
       "Event call GameManager.SetPlayerPosition on Hub failed: no node to put it at"},
      {"hub places a destroyed player", kHub + ", " + kStart,
       Call("@/Hub#GameManager", "SetPlayerPosition", R"("@/Start")"), {"Player"},
       "Event call GameManager.SetPlayerPosition on Hub failed: "
       "missing reference: the target has been destroyed or was never set"},
      {"follower told to follow a destroyed node",
       kStart + R"(, { "name": "Follower", "components": [ { "type": "AIController" } ] })",
       Call("@/Follower#AIController", "SetTarget", R"("@/Start")"), {"Start"},
       "Event call AIController.SetTarget on Follower failed: " + kGone},
      {"switch to a destroyed start node with a hub", kRefs + ", " + kHub + ", " + kStart,
       Call("@/Refs#ManagerRefrences", "SetPlayerPositionAndRotation", R"("@/Start")"), {"Start"},
       "Event call ManagerRefrences.SetPlayerPositionAndRotation on Refs failed: " + kGone},
      {"switch with the hub destroyed", kRefs + ", " + kHub, Call("@/Refs#ManagerRefrences", "Switch", "true"),
       {"Hub"}, "Event call ManagerRefrences.Switch on Refs failed: " + kNoHub},
  };
  // Every switching operation that reaches the hub, with no hub at all.
  struct HubOp {
    const char* op;
    const char* arg;
  };
  // A case's name points at h.op, which outlives this temporary vector because it is a string
  // literal.
  for (const HubOp& h : std::vector<HubOp>{{"SetPlayerPositionAndRotation", R"("@/Start")"},
                                           {"SetPlayerCarPositionAndRotation", R"("@/Start")"},
                                           {"SetPlayerVanPositionAndRotation", R"("@/Start")"},
                                           {"Player_Status", "true"},
                                           {"player_Com", "true"},
                                           {"Switch", "false"},
                                           {"Camera_Switch", "true"},
                                           {"playerCar_Status", "true"},
                                           {"playerVan_Status", "true"},
                                           {"CarSiwtcher", "true"},
                                           {"Hud", "true"},
                                           {"Brief", R"("Drive")"}})
    cases.push_back({h.op, kRefs + ", " + kStart, Call("@/Refs#ManagerRefrences", h.op, h.arg), {},
                     std::string("Event call ManagerRefrences.") + h.op + " on Refs failed: " + kNoHub});
  // And every one that reaches the HUD manager, with none.
  for (const char* op : {"Btn_Check", "Activity_Failed"})
    cases.push_back({op, kRefs, Call("@/Refs#ManagerRefrences", op), {},
                     std::string("Event call ManagerRefrences.") + op + " on Refs failed: " + kNoUi});
  // Stands outside the loop above because it takes an argument.
  cases.push_back({"Sprite_changer", kRefs, Call("@/Refs#ManagerRefrences", "Sprite_changer", R"("Drive")"), {},
                   "Event call ManagerRefrences.Sprite_changer on Refs failed: " + kNoUi});
  return cases;
}

TEST(MissingManagers, EachCallIsOneLoggedErrorAndTheRunGoesOn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so that no manager or log entry carries over to the next.
    TestEngine t;
    t.Load(Scene(c));
    t.Frames(2);
    // The objects exist while the scene loads and for two frames, so the click meets a destroyed
    // reference and not an unknown path.
    for (const std::string& path : c.destroy) platform::DestroyImmediate(t.Object(path));
    // Whatever was logged while loading, starting or destroying is dropped, leaving the click's
    // own errors to count.
    t.log().Clear();
    ASSERT_TRUE(t.Object("Trigger").GetComponent<platform::Button>()->Click());
    // Comparing the whole list catches a second error as well as a wrong text.
    EXPECT_EQ(t.log().Texts(platform::LogLevel::Error), std::vector<std::string>{c.error});
    // The rest of the list ran, and frames go on with the same failure ready to repeat.
    EXPECT_FALSE(t.Object("Probe").ActiveSelf());
    t.Frames(3);
    // Switched back on, or the check after the second click would pass on the first click's
    // effect.
    t.Object("Probe").SetActive(true);
    t.Object("Trigger").GetComponent<platform::Button>()->Click();
    // The log was not cleared in between: one error per click, and none from the three frames.
    EXPECT_EQ(t.log().Texts(platform::LogLevel::Error).size(), 2u);
    EXPECT_FALSE(t.Object("Probe").ActiveSelf());
  }
}

// Starting a mission with no hub in the scene: its enabled moment fails by name, not the process.
TEST(MissingManagers, MissionStartWithoutAHubIsALoggedError) {
  TestEngine t;
  t.Load(R"({ "scene": "Missing", "objects": [
    { "name": "Mission 1", "components": [ { "type": "Activity" } ] },
    { "name": "Missions", "components": [ { "type": "ActivityManager", "fields": {
      "Activity": [ { "LevelIndex": 0, "m_Activity": "@/Mission 1#Activity" } ] } } ] },
    { "name": "Trigger", "components": [ { "type": "Button", "fields": { "onClick": [
      { "target": "@/Missions#ActivityManager", "call": "NextActivity" } ] } } ] } ] })");
  t.Frames(1);
  t.log().Clear();
  t.Object("Trigger").GetComponent<platform::Button>()->Click();
  // The message begins with "Enabled of" and not "Event call": the error is caught where the
  // mission is enabled, so it is not reported as a failure of NextActivity.
  EXPECT_EQ(t.log().Texts(platform::LogLevel::Error),
            std::vector<std::string>{"Enabled of Mission 1 failed: " + kNoHub});
  // Nothing is compared here; the frames just have to pass without the failure ending the run.
  t.Frames(3);
}

}  // namespace
