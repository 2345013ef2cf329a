// A driver for a car on raycast wheels: it drives a route of waypoints over
// the navigation mesh by the vehicle's own controls, steering toward the next
// corner of the walking path to the current waypoint, slowing for sharp
// corners and for the last waypoint, and backing out when it is stuck.
// The thief car of a chase and the cars of a check point drive with it. It
// sits on the car (or on a child, such as the car's engine object: switching
// that off switches the driver off, and a driver switched off brakes).
#pragma once

#include <vector>

#include "platform/events/EventList.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {
class VehicleController;
}

namespace missions {

class AIDriver : public platform::Behaviour {
 public:
  // The car driven; empty: the vehicle controller on this object or above it.
  platform::Ref<platform::VehicleController> vehicle;
  std::vector<platform::Ref<platform::Transform>> route;
  bool loop = false;
  bool driveOnStart = false;
  float cruiseSpeed = 8;    // metres per second on a straight
  float cornerSpeed = 4;    // through a corner that turns more than 45 degrees
  float reachDistance = 3;  // a waypoint or corner this close (horizontally) is reached
  // Fired when the last waypoint of a route that does not loop is reached; the car brakes there.
  platform::EventList OnArrived;

  // Sets off toward the current waypoint (the first, or where Halt left it).
  void Drive();
  // Brakes to a stop, keeping its place on the route.
  void Halt();
  // A route of one waypoint, driven at once.
  void DriveTo(platform::Transform* destination);

  bool Driving() const { return driving_; }
  int CurrentWaypoint() const { return waypoint_; }
  // The point it steers toward in the last step.
  platform::Vec3 Aim() const { return aim_; }

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnDisabled() override;

 private:
  platform::VehicleController* Car();
  void Plan(platform::Vec3 from, platform::Vec3 to);
  void Steer(platform::VehicleController& car, float dt);

  platform::NavPath path_;
  int corner_ = 0;
  int waypoint_ = 0;
  int plannedFor_ = -1;
  float replanIn_ = 0;
  float stuckFor_ = 0;
  float reverseFor_ = 0;
  bool driving_ = false;
  bool planned_ = false;  // the last query found a path
  platform::Vec3 aim_{0};
};

}  // namespace missions
