// The scripted player inside a mission: each frame it reads what a person
// would read (the guide line's target, the HUD marker, the buttons on show,
// where the player and the car are) and answers through the input layer and
// touches, never by setting game state. What it can do is a list of
// abilities, tried in order; the first that wants the frame acts. A set piece
// that needs a skill of its own (ramming a car, deciding at a check point,
// chasing a runner) adds an ability ahead of the general ones.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BotInput.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

namespace platform {
class GameObject;
class Transform;
class VehicleController;
}  // namespace platform
namespace core {
class GameManager;
}
namespace character {
class ControllerInputManager;
}

namespace app {

enum class BotMode { None, OnFoot, Car, Van };

// What the bot sees this frame, read from the game.
struct BotView {
  double now = 0;  // unscaled seconds
  BotMode mode = BotMode::None;
  core::GameManager* hub = nullptr;
  platform::Transform* body = nullptr;  // the player's node, or the vehicle's he drives
  platform::Vec3 position{0};
  platform::Vec3 forward{0, 0, 1};
  character::ControllerInputManager* controller = nullptr;  // on foot
  platform::VehicleController* vehicle = nullptr;           // driving
  platform::GameObject* objective = nullptr;  // the guide line's target, else the HUD's marked object
  platform::Vec3 goal{0};                     // where the objective is
};

// What the bot does this frame.
struct BotControls {
  float horizontal = 0;  // the sticks, or steering in a vehicle
  float vertical = 0;    // forward, or the throttle (negative brakes, then reverses)
  bool jump = false;
  bool run = false;     // presses the run toggle
  bool action = false;  // the action button (gets in and out of the car)
  platform::GameObject* touch = nullptr;  // an on-screen button to press
};

class BotAbility {
 public:
  virtual ~BotAbility() = default;
  virtual const char* Name() const = 0;
  virtual bool Wants(const BotView& view) = 0;
  virtual void Act(const BotView& view, BotControls& out) = 0;
};

class PlayerBot {
 public:
  PlayerBot();
  ~PlayerBot();
  // Ahead of every ability it has (a set piece's skill), or after them.
  void Add(std::unique_ptr<BotAbility> ability, bool first = true);
  // Once after each engine frame while a mission plays.
  void Step(double now);
  // Hands off the controls (a panel or a menu is up).
  void Idle() { input_.Release(); }
  // The ability that acted last ("" when none did).
  const std::string& Acting() const { return acting_; }
  int Touches() const { return touches_; }

  // What it sees now (for abilities and tests).
  static BotView Look(double now);

 private:
  BotInput input_;
  std::vector<std::unique_ptr<BotAbility>> abilities_;
  std::string acting_;
  int touches_ = 0;
};

// Presses a cutscene's skip button once it has been up a moment (--autoplay=skip).
std::unique_ptr<BotAbility> SkipCutsceneAbility();

// Turns a flat world direction into the stick axes of the on-foot controls,
// relative to the camera they follow (world axes without one).
void StickFor(const BotView& view, platform::Vec3 direction, float& horizontal, float& vertical);

}  // namespace app
