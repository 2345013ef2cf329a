// The check point: cars tagged "Test" driving into its volume become the car
// decided on; the lamp shows the check three seconds after it starts; the
// allow and stop buttons complete or fail the mission by the car's legality.
#include <gtest/gtest.h>

#include "data/PrefKeys.h"
#include "missions/Car_Handler.h"
#include "missions/Check_PointController.h"
#include "missions/Check_PointHandler.h"
#include "platform/render/MeshRenderer.h"
#include "support/GamePlayFixture.h"

using namespace platform;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// Index 1 matches the number SetUp stores, so the check point is the mission that starts.
const std::string kEntry = R"([ { "LevelIndex": 1, "m_Activity": "@/Check Point#Activity" } ])";

// A kinematic car body waiting beside the volume.
std::string Car(const std::string& name, const std::string& tag, bool illegal, bool handler, float x) {
  // The handler text brings its own leading comma, so leaving it out for a car without a handler
  // still gives a valid component list. The lamp's path runs through Check Point, so the car has
  // to be a child of that object under the same name.
  std::string handlerText = handler ? R"(, { "type": "Car_Handler", "fields": { "LED": "@/Check Point/)" + name +
                                          R"(/Lamp", "GareenLED": "LED Green", "RedLED": "LED Red", "illegal": )" +
                                          (illegal ? "true" : "false") + " } }"
                                    : "";
  // At z -20 a car 4 long reaches from -22 to -18, well clear of the gate, which ends 2 either
  // side of its centre.
  return R"(, { "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
         R"(, 1, -20], "components": [
        { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
        { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } })" +
         handlerText + R"( ],
      "children": [ { "name": "Lamp", "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                                                   { "type": "MeshRenderer", "fields": { "materials": ["LED Off"] } } ] } ] })";
}

// The four cars cover the combinations the tests need: legal and illegal with a handler, one with
// the wrong tag, and one with the right tag but no handler. They wait 4 apart and are 2 wide, so
// they do not touch one another.
std::string CheckPointMission() {
  return R"(, { "name": "Check Point", "components": [ { "type": "Activity" } ], "children": [
      { "name": "Gate", "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [6, 3, 4] } },
          { "type": "Check_PointController" }, { "type": "Check_PointHandler" } ] })" +
         Car("Legal", "Test", false, true, 0) + Car("Smuggler", "Test", true, true, 4) +
         Car("Untagged", "Untagged", false, true, 8) + Car("Bare", "Test", false, false, 12) + R"( ] })";
}

struct CheckPoint : ::testing::Test {
  TestEngine t;
  missions::Check_PointHandler* handler = nullptr;
  // Tests that loop over cases call this again for a fresh scene, which also renews the handler
  // pointer. The log is cleared last, so that the mission's start lines do not show up where a
  // test compares the whole log.
  void SetUp() override {
    data::Activity.Set(1);
    t.Load(GamePlayScene(CheckPointMission(), kEntry));
    t.Frames(2);
    handler = t.Object("Check Point/Gate").GetComponent<missions::Check_PointHandler>();
    t.log().Clear();
  }
  // Drives a car into the volume.
  void Enter(const std::string& car) {
    // The body is set down inside the volume instead of being driven; the frames after it give the
    // physics time to report the trigger.
    t.Object("Check Point/" + car).Node().SetPosition({0, 1, 0});
    t.Frames(3);
  }
  void Leave(const std::string& car) {
    t.Object("Check Point/" + car).Node().SetPosition({30, 1, 30});
    t.Frames(3);
  }
  missions::Car_Handler* Handler(const std::string& car) {
    return t.Object("Check Point/" + car).GetComponent<missions::Car_Handler>();
  }
  std::string Lamp(const std::string& car) {
    return t.Object("Check Point/" + car + "/Lamp").GetComponent<MeshRenderer>()->materials.at(0);
  }
  // Reads the log, so it stays true until the log is cleared, whereas Failed looks at the panel as
  // it is now.
  bool Completed() { return t.log().Contains("Check Point Activity Completed"); }
  bool Failed() { return t.Object("HUD/Failed").ActiveSelf(); }
};

// The mission completes when the choice fits the car: allowed and legal, or stopped and illegal.
// The other two pairs fail it.
TEST_F(CheckPoint, LettingALegalCarPassOrStoppingAnIllegalOneCompletesTheOtherChoicesFail) {
  const struct {
    const char* car;
    bool allow;
    bool completes;
  } cases[] = {{"Legal", true, true}, {"Legal", false, false}, {"Smuggler", true, false}, {"Smuggler", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.car) + (c.allow ? " allowed" : " stopped"));
    // Without a new scene and a cleared log, the completion of the first case would still count in
    // the second.
    SetUp();
    Enter(c.car);
    ASSERT_EQ(missions::Check_PointHandler::CurrentCar(), Handler(c.car));
    if (c.allow) handler->Allow();
    else handler->Stop();
    EXPECT_EQ(Completed(), c.completes);
    EXPECT_EQ(Failed(), !c.completes);
    // A failure shows the panel and nothing else: no completion, no failure events of the mission.
    if (!c.completes) {
      EXPECT_FALSE(t.Object("HUD/Complete").ActiveSelf());
    }
  }
}

// An entry writes three lines and leaving writes none. Stop completes the mission only because the
// smuggler has replaced the legal car; applied to the first car it would have failed.
TEST_F(CheckPoint, TheDecisionAppliesToTheLastCarThatEntered) {
  Enter("Legal");
  Leave("Legal");
  Enter("Smuggler");
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"Entering", "Legal", "Legal (Car_Handler)", "Entering",
                                                        "Smuggler", "Smuggler (Car_Handler)"}));
  handler->Stop();
  EXPECT_TRUE(Completed());
}

// The tag is tested first, so an untagged car is not even logged. A tagged car without a handler
// is logged and empties the controller's car, but the handler goes on deciding about the last real
// one.
TEST_F(CheckPoint, OnlyCarsTaggedTestCountAndATaggedColliderWithoutACarKeepsTheCurrentOne) {
  Enter("Untagged");
  EXPECT_FALSE(t.log().Contains("Entering"));
  EXPECT_EQ(missions::Check_PointHandler::CurrentCar(), nullptr);
  Enter("Smuggler");
  Enter("Bare");
  EXPECT_EQ(t.log().Count("Entering"), 2u);
  EXPECT_EQ(t.Object("Check Point/Gate").GetComponent<missions::Check_PointController>()->car.Get(), nullptr);
  EXPECT_EQ(missions::Check_PointHandler::CurrentCar(), Handler("Smuggler"));
}

// A button without a car leaves one warning per press and no error, and touches neither panel.
TEST_F(CheckPoint, AllowOrStopBeforeAnyCarCameDecidesNothing) {
  handler->Allow();
  handler->Stop();
  EXPECT_FALSE(Completed());
  EXPECT_FALSE(Failed());
  EXPECT_FALSE(t.Object("HUD/Complete").ActiveSelf());
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
  EXPECT_EQ(t.log().Texts(LogLevel::Warning).size(), 2u);
  // The same once the car it decided on is gone.
  Enter("Smuggler");
  // Removed at once and not at the end of the frame, so the very next call already finds its car
  // gone.
  DestroyImmediate(t.Object("Check Point/Smuggler"));
  handler->Stop();
  EXPECT_FALSE(Completed());
}

// The checks at 2.9 s and 3.1 s enclose the three second mark: the lamp, the shown state and the
// log line have to change together between them.
TEST_F(CheckPoint, TheLampShowsTheCheckThreeSecondsAfterItStarts) {
  const struct {
    const char* car;
    const char* log;
    const char* material;
    missions::CarCheckShown shown;
  } cases[] = {{"Legal", "win", "LED Green", missions::CarCheckShown::Legal},
               {"Smuggler", "lose", "LED Red", missions::CarCheckShown::Illegal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.car);
    SetUp();
    // Called directly, so the check is tested without a car entering the gate, and the log holds
    // nothing but its result.
    Handler(c.car)->Check();
    t.Seconds(2.9);
    EXPECT_EQ(Lamp(c.car), "LED Off");
    EXPECT_EQ(Handler(c.car)->Shown(), missions::CarCheckShown::Nothing);
    EXPECT_FALSE(t.log().Contains(c.log));
    t.Seconds(0.2);
    EXPECT_EQ(Lamp(c.car), c.material);
    EXPECT_EQ(Handler(c.car)->Shown(), c.shown);
    EXPECT_EQ(t.log().Texts(), std::vector<std::string>{c.log});
  }
}

}  // namespace
