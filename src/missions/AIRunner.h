// A runner for a chase on foot: a humanoid with an AI follower that runs a
// route of waypoints over the navigation mesh, and stops and fires OnCaught
// when the player comes within reach (the catch set piece starts from there).
// It gets away, stops and fires OnEscaped once, when it reaches the end of a
// route that does not loop, or when the player has stayed farther than
// escapeDistance behind for escapeTime seconds of game time.
#pragma once

#include <vector>

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace character {
class AIController;
}

namespace missions {

class AIRunner : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::Transform>> route;
  bool loop = true;
  bool runOnStart = false;
  float reachDistance = 1.5f;  // a waypoint this close (horizontally) is reached
  float catchDistance = 1.2f;  // the player this close catches the runner
  platform::EventList OnCaught;
  float escapeDistance = 0;  // 0: never lost for being far ahead
  float escapeTime = 5;      // seconds the player may stay that far behind
  platform::EventList OnEscaped;

  // Runs on toward the current waypoint.
  void Run();
  // Stands where it is.
  void Halt();
  bool Running() const { return running_; }
  bool Caught() const { return caught_; }
  bool Escaped() const { return escaped_; }
  int CurrentWaypoint() const { return waypoint_; }

  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  character::AIController* Legs();
  void Escape();
  int waypoint_ = 0;
  bool running_ = false;
  bool caught_ = false;
  bool escaped_ = false;
  float behindFor_ = 0;  // seconds the player has been beyond escapeDistance
};

}  // namespace missions
