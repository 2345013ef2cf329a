// Mission 2, the check point, on the shipped content: after the start
// conversation the scripted player walks to the booth; two cars come up to
// the gate, each showing a green (legal) or red (illegal) lamp, and the bot
// decides each with the HUD's Allow and Stop. Allowing the legal car and
// stopping the smuggler completes it; either wrong call fails it, and the
// failed panel's Restart plays it again. The story plays it in "Town East";
// as the towns share their streets, "Town West" (where the level selector
// may leave it) is played too.
#include <gtest/gtest.h>

#include "BotRun.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "missions/AIDriver.h"
#include "missions/Car_Handler.h"
#include "missions/Check_PointHandler.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"
#include "ui/UIManager.h"

using namespace platform;

namespace {

constexpr double kBudgetSeconds = 90;  // the bot needs about 35

// The seconds the log's "Mission 2 took S s" gives, or -1.
double Took(testing_support::TestEngine& t) {
  const std::string prefix = "Mission 2 took ";
  for (const std::string& line : t.log().Texts())
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size());
  return -1;
}

struct MissionTwo : BotRun {
  void Start(int environment) {
    data::UnlockLevel.Set(2);
    data::EnironmentIndex.Set(environment);
    StartScene("Game Play", 2);
  }
  bool Shown(const std::string& path) { return t.Object(path).ActiveInHierarchy(); }
  bool Done() { return t.log().Contains("Mission 2 Activity Completed"); }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
};

struct Town {
  int environment;
  const char* scene;
};

struct MissionTwoInTown : MissionTwo, ::testing::WithParamInterface<Town> {};

TEST_P(MissionTwoInTown, TheBotAllowsTheLegalCarAndStopsTheSmugglerWithinItsTimeBudget) {
  Start(GetParam().environment);
  bool walked = false;
  ASSERT_TRUE(PlayUntil(kBudgetSeconds + 2, [&] {
    walked |= player.Player().Acting() == "on foot";
    return Done() || Shown("HUD/Failed");
  }));
  ASSERT_TRUE(Done()) << "a wrong call";
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), GetParam().scene);
  EXPECT_GT(Took(t), 0);
  EXPECT_LE(Took(t), kBudgetSeconds);
  EXPECT_TRUE(walked);
  // One press each, by the lamp: Allow for the legal car, then Stop.
  EXPECT_EQ(t.log().Count("Autoplay presses Allow"), 1u);
  EXPECT_EQ(t.log().Count("Autoplay presses Stop"), 1u);
  EXPECT_EQ(t.Object("Missions/Mission 2/Legal").GetComponent<missions::Car_Handler>()->Shown(),
            missions::CarCheckShown::Legal);
  EXPECT_EQ(t.Object("Missions/Mission 2/Smuggler").GetComponent<missions::Car_Handler>()->Shown(),
            missions::CarCheckShown::Illegal);
  EXPECT_TRUE(Shown("HUD/Complete"));
  EXPECT_FALSE(Shown("HUD/Allow"));
  EXPECT_FALSE(Shown("HUD/Stop"));
  EXPECT_FALSE(Shown("Missions/Mission 2/Gate Marker"));
  EXPECT_EQ(data::UnlockLevel.Get(), 3);
  EXPECT_EQ(t.log().Count("Mission 2 Activity Completed"), 1u);
  NoErrors();
  // The legal car went on its way past the gate; the smuggler is held there.
  const float gate = t.Object("Missions/Mission 2/Gate").Node().Position().x;
  EXPECT_GT(t.Object("Missions/Mission 2/Legal").Node().Position().x, gate + 10);
  EXPECT_LT(std::abs(t.Object("Missions/Mission 2/Smuggler").Node().Position().x - gate), 4.0f);
  std::printf("%s: mission 2 took %.1f s\n", GetParam().scene, Took(t));
}

INSTANTIATE_TEST_SUITE_P(Shipped, MissionTwoInTown, ::testing::Values(Town{0, "Town East"}, Town{1, "Town West"}),
                         [](const auto& info) { return std::string(info.param.scene).substr(5); });

// A player who makes the wrong call for one car, once: ahead of the bot's own
// skill, it presses the button the lamp does not ask for.
class WrongCall final : public app::BotAbility {
 public:
  explicit WrongCall(std::string car) : car_(std::move(car)) {}
  const char* Name() const override { return "wrong call"; }
  bool Wants(const app::BotView&) override {
    missions::Car_Handler* car = missions::Check_PointHandler::CurrentCar();
    ui::UIManager* ui = ui::UIManager::Instance().Get();
    if (made_ || !car || !ui || car->Owner().Name() != car_ || car->Shown() == missions::CarCheckShown::Nothing)
      return false;
    Button* wrong = (car->Shown() == missions::CarCheckShown::Legal ? ui->StopBtn : ui->AllowBtn).Get();
    if (!wrong || !wrong->Owner().ActiveInHierarchy()) return false;
    button_ = &wrong->Owner();
    return true;
  }
  void Act(const app::BotView&, app::BotControls& out) override {
    out.touch = button_;
    made_ = true;
  }

 private:
  std::string car_;
  GameObject* button_ = nullptr;
  bool made_ = false;
};

TEST_F(MissionTwo, EitherWrongCallFailsItAndRestartPlaysItAgainToItsEnd) {
  const struct {
    const char* car;
    const char* pressed;
  } cases[] = {{"Legal", "Autoplay presses Stop"}, {"Smuggler", "Autoplay presses Allow"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the wrong call for ") + c.car);
    t.log().Clear();
    Start(0);
    player.Player().Add(std::make_unique<WrongCall>(c.car));
    ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Shown("HUD/Failed") || Done(); }));
    ASSERT_TRUE(Shown("HUD/Failed"));
    EXPECT_TRUE(t.log().Contains(c.pressed));
    EXPECT_FALSE(Done());
    EXPECT_FALSE(Shown("HUD/Complete"));
    EXPECT_EQ(data::UnlockLevel.Get(), 2);
    // The bot presses the failed panel's Restart: the mission from its start,
    // played right this time, completes.
    ASSERT_TRUE(PlayUntil(10, [&] { return t.log().Count("Mission 2 Activity Start") == 2; }));
    EXPECT_FALSE(Shown("HUD/Failed"));
    EXPECT_TRUE(Shown("Missions/Mission 2/Legal"));
    ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Shown("HUD/Failed") || Done(); }));
    EXPECT_TRUE(Done()) << "failed again";
    EXPECT_EQ(data::UnlockLevel.Get(), 3);
    NoErrors();
  }
}

// A player who walks to the booth and then makes no call: the legal car
// waits at the gate with its lamp lit, the smuggler stays back, and nothing
// completes or fails the mission by itself.
class NoCall final : public app::BotAbility {
 public:
  const char* Name() const override { return "no call"; }
  bool Wants(const app::BotView&) override { return missions::Check_PointHandler::CurrentCar() != nullptr; }
  void Act(const app::BotView&, app::BotControls&) override {}
};

TEST_F(MissionTwo, ACarAtTheGateWaitsForThePlayersCall) {
  Start(0);
  player.Player().Add(std::make_unique<NoCall>());
  auto* legal = t.Object("Missions/Mission 2/Legal").GetComponent<missions::Car_Handler>();
  ASSERT_TRUE(PlayUntil(60, [&] { return legal->Shown() == missions::CarCheckShown::Legal; }));
  const Vec3 waiting = legal->Node().Position();
  PlayUntil(30, [] { return false; });
  EXPECT_EQ(player.Player().Acting(), "no call");
  EXPECT_LT(Distance(legal->Node().Position(), waiting), 0.5f);
  EXPECT_TRUE(Shown("HUD/Allow"));
  EXPECT_TRUE(Shown("HUD/Stop"));
  EXPECT_FALSE(t.Object("Missions/Mission 2/Smuggler/Engine").GetComponent<missions::AIDriver>()->Driving());
  EXPECT_FALSE(Done());
  EXPECT_FALSE(Shown("HUD/Failed"));
  NoErrors();
}

// The busiest stretch: the bot waits by the booth while the legal car drives
// up to the gate, the guide marker and the exhausts running.
TEST_F(MissionTwo, SteadyFramesWhileACarComesUpToTheGateAllocateNothing) {
  Start(0);
  auto* legal = t.Object("Missions/Mission 2/Legal/Engine").GetComponent<missions::AIDriver>();
  ASSERT_TRUE(PlayUntil(40, [&] { return legal->Driving(); }));
  PlayUntil(0.5, [] { return false; });
  const float from = t.Object("Missions/Mission 2/Legal").Node().Position().x;
  testing_support::StartCountingAllocations();
  PlayUntil(2, [] { return false; });
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_TRUE(legal->Driving());
  EXPECT_GT(t.Object("Missions/Mission 2/Legal").Node().Position().x, from + 5) << "it drove meanwhile";
}

}  // namespace
