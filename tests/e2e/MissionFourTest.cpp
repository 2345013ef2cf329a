// Mission 4 on the shipped content: Nora, lost in town, asks the player to
// walk her to her bus stop and follows him there. The scripted player leads
// her through the controls, waiting when she drops behind; only her arrival
// in the stop's volume completes the mission. Left far behind she fails it
// (and Restart plays it again); stranded off the walkable ground she is put
// back beside the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "BotRun.h"
#include "character/AIController.h"
#include "data/PrefKeys.h"
#include "missions/Escort.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

constexpr double kBudgetSeconds = 60;
const std::string kMission = "Missions/Mission 4/";

float Flat(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

struct MissionFour : BotRun {
  void Start(int environment = 0) {
    data::EnironmentIndex.Set(environment);
    StartScene("Game Play", 4);
  }
  GameObject& Get(const std::string& name) { return t.Object(kMission + name); }
  GameObject& Nora() { return Get("Nora"); }
  GameObject& Hero() { return t.Object("Player"); }
  missions::Escort& Watch() { return *Get("Escort").GetComponent<missions::Escort>(); }
  bool Escorting() { return Get("Escort").ActiveInHierarchy(); }
  bool Logged(const std::string& text) { return t.log().Contains(text); }
  bool Completed() { return Logged("Mission 4 Activity Completed"); }
  bool Failed() { return t.Object("HUD/Failed").ActiveInHierarchy(); }
  float Gap() { return Flat(Nora().Node().Position(), Hero().Node().Position()); }
  // Puts a humanoid somewhere at rest, as a shove or a fall would leave it.
  static void Place(GameObject& who, Vec3 at) {
    who.Node().SetPosition(at);
    if (auto* body = who.GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
  }
  // Frames without the bot (nobody at the controls).
  template <class F>
  bool WaitUntil(double seconds, F done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      t.Frames(1);
      if (done()) return true;
    }
    return false;
  }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  // The bot hears Nora out; the escort is on.
  void PlayToTheEscort() {
    ASSERT_TRUE(PlayUntil(20, [&] { return Escorting(); })) << "the conversation never ended";
    ASSERT_TRUE(Get("Bus Stop").ActiveInHierarchy());
  }
};

// The towns share their street grid: the mission is finishable in either.
struct MissionFourInTown : MissionFour, ::testing::WithParamInterface<int> {};

TEST_P(MissionFourInTown, TheBotLeadsNoraToHerStopWithinItsBudget) {
  Start(GetParam());
  int frames = 0;
  bool talked = false, waited = false;
  float widest = 0;
  const bool done = PlayUntil(kBudgetSeconds, [&] {
    ++frames;
    talked |= player.Player().Acting() == "conversation";
    waited |= player.Player().Acting() == "wait for follower";
    if (Escorting()) widest = std::max(widest, Gap());
    return Completed();
  });
  ASSERT_TRUE(done) << "Nora " << Gap() << " m from the player; behind " << Watch().Behind();
  std::printf("[ mission 4 ] completed after %.1f s of play (environment %d)\n", frames / 60.0, GetParam());
  EXPECT_TRUE(talked);
  EXPECT_TRUE(waited) << "a leader who runs must wait for her";
  EXPECT_LT(widest, Watch().LeaveDistance) << "she was never left behind";
  EXPECT_EQ(Watch().Recoveries(), 0);
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveInHierarchy());
  EXPECT_FALSE(Escorting()) << "the watch ends at the stop";
  NoErrors();
}

INSTANTIATE_TEST_SUITE_P(Towns, MissionFourInTown, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? std::string("East") : std::string("West"); });

TEST_F(MissionFour, ThePlayerAtTheStopWithoutNoraDoesNotCompleteIt) {
  Start();
  PlayToTheEscort();
  const Vec3 stop = Get("Bus Stop").Node().Position();
  Place(Hero(), stop + Vec3(0, 0.05f, 0));
  Place(Nora(), stop + Vec3(0, 0.05f, 14));  // up the pavement, on her way
  t.Frames(90);
  EXPECT_LT(Flat(Hero().Node().Position(), stop), 2.0f) << "the player stands in the stop's volume";
  EXPECT_FALSE(Completed());
  EXPECT_TRUE(Get("Bus Stop").ActiveInHierarchy());
  // She walks up to him, into the volume: that completes it.
  EXPECT_TRUE(WaitUntil(15, [&] { return Completed(); })) << "Nora " << Gap() << " m away";
  NoErrors();
}

TEST_F(MissionFour, LeftBehindSheFailsItAndRestartPlaysItAgain) {
  Start();
  PlayToTheEscort();
  // The player goes off across town and stays there.
  Place(Hero(), Vec3(-54, 0.05f, 18));
  bool warned = false;
  ASSERT_TRUE(WaitUntil(Watch().LeaveTime + 6,
                        [&] {
                          warned |= Watch().Behind();
                          return Failed();
                        }))
      << "Nora " << Gap() << " m away";
  EXPECT_TRUE(warned);
  EXPECT_TRUE(Watch().Lost());
  EXPECT_TRUE(Logged("Nora was left behind"));
  EXPECT_FALSE(Get("Bus Stop").ActiveInHierarchy()) << "she cannot complete a failed mission";
  EXPECT_FALSE(Completed());
  // The bot presses Restart: the mission starts again and can be finished.
  ASSERT_TRUE(PlayUntil(10, [&] { return t.log().Count("Mission 4 Activity Start") == 2; }));
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Completed(); }));
  EXPECT_FALSE(Failed());
  NoErrors();
}

// Driving off in the car leaves her behind just the same: the player is
// measured from the car he drives.
TEST_F(MissionFour, DrivingOffWithoutHerFailsIt) {
  Start();
  PlayToTheEscort();
  GameObject& car = t.Object("Player Car");
  Place(Hero(), car.Node().Position() + Vec3(-2, -0.15f, 0));
  t.Frames(2);
  t.engine().GetService<Input>().Script().Tap("Action");
  ASSERT_TRUE(WaitUntil(1, [&] { return !Hero().ActiveInHierarchy(); })) << "into the car";
  Place(car, Vec3(-54, 0.2f, 18));
  ASSERT_TRUE(WaitUntil(Watch().LeaveTime + 6, [&] { return Failed(); }))
      << "Nora " << Flat(Nora().Node().Position(), car.Node().Position()) << " m from the car";
  EXPECT_TRUE(Watch().Lost());
  EXPECT_FALSE(Completed());
}

// Gone too far, the player turns back in time: the warning ends, the clock
// starts afresh and the mission goes on.
TEST_F(MissionFour, ComingBackForHerInTimeKeepsTheMissionGoing) {
  Start();
  PlayToTheEscort();
  Place(Hero(), Vec3(-54, 0.05f, 18));
  ASSERT_TRUE(WaitUntil(3, [&] { return Watch().Behind(); }));
  t.Seconds(Watch().LeaveTime - 3);
  ASSERT_FALSE(Failed());
  NavMeshHit beside;  // back where she is now
  ASSERT_TRUE(SamplePosition(Nora().Node().Position() + Vec3(2, 0, 0), 2.0f, beside));
  Place(Hero(), beside.position + Vec3(0, 0.05f, 0));
  ASSERT_TRUE(WaitUntil(1, [&] { return !Watch().Behind(); }));
  t.Seconds(Watch().LeaveTime + 2);
  EXPECT_FALSE(Failed());
  EXPECT_FALSE(Watch().Lost());
  EXPECT_TRUE(Get("Bus Stop").ActiveInHierarchy());
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Completed(); }));
  NoErrors();
}

// Stranded where the walkable ground does not reach her: she is put back
// beside the player within a few seconds, and the mission goes on.
struct Stranding {
  const char* name;
  const char* building;  // on this building's roof, else at `at`
  Vec3 at;
};
struct MissionFourStranded : MissionFour, ::testing::WithParamInterface<Stranding> {};

TEST_P(MissionFourStranded, SheIsPutBackBesideThePlayerAndTheMissionGoesOn) {
  Start();
  PlayToTheEscort();
  Vec3 at = GetParam().at;
  if (*GetParam().building) {
    GameObject& building = t.Object(GetParam().building);
    const auto* box = building.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    at = building.Node().TransformPoint(box->Center() + Vec3(0, box->Size().y / 2, 0)) + Vec3(0, 0.1f, 0);
  }
  Place(Nora(), at);
  const bool back = WaitUntil(Watch().RecoverTime + 2, [&] { return Watch().Recoveries() == 1; });
  ASSERT_TRUE(back) << "Nora at " << Nora().Node().Position().x << ", " << Nora().Node().Position().y << ", "
                    << Nora().Node().Position().z;
  EXPECT_LT(Gap(), 4.0f);
  NavMeshHit hit;
  EXPECT_TRUE(SamplePosition(Nora().Node().Position(), 0.5f, hit)) << "on the walkable ground";
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Completed(); }));
  EXPECT_FALSE(Failed());
  NoErrors();
}

INSTANTIATE_TEST_SUITE_P(Places, MissionFourStranded,
                         ::testing::Values(Stranding{"OnARoof", "Buildings/Block 21/Lot 10", Vec3(0)},
                                           Stranding{"FallenUnderTheTown", "", Vec3(10, -30, -20)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionFour, SteadyFramesWithNoraWalkingAllocateNothing) {
  Start();
  PlayToTheEscort();
  ASSERT_TRUE(PlayUntil(10, [&] { return Gap() > 3.0f; }));  // the player leads off, she sets out after him
  testing_support::StartCountingAllocations();
  for (int frame = 0; frame < 45; ++frame) {
    t.Frames(1);
    player.Step();
  }
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  const auto* legs = Nora().GetComponent<character::AIController>();
  EXPECT_GT(glm::length(legs->LastMove()), 0.1f) << "she walks";
  EXPECT_TRUE(Escorting());
}

}  // namespace
