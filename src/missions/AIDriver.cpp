#include "missions/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationService.h"
#include "platform/vehicles/VehicleController.h"

namespace missions {

namespace {
constexpr float kReplanSeconds = 0.5f;
constexpr float kStuckSpeed = 0.5f;       // m/s: slower than this while pushing is stuck
constexpr float kStuckSeconds = 1.5f;
constexpr float kReverseSeconds = 1.2f;
constexpr float kArrivalDeceleration = 3;  // m/s² it plans to brake with toward the last waypoint
constexpr float kRadToDeg = 57.2957795f;
// A corner of the path is passed this close: nearer than a waypoint, since
// turning early for the next corner cuts the inside of the bend.
constexpr float kCornerPass = 1.5f;

float Flat(platform::Vec3 a, platform::Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The turn at `at` between arriving from `from` and leaving toward `to`, degrees.
float TurnAngle(platform::Vec3 from, platform::Vec3 at, platform::Vec3 to) {
  const float ax = at.x - from.x, az = at.z - from.z, bx = to.x - at.x, bz = to.z - at.z;
  const float la = std::hypot(ax, az), lb = std::hypot(bx, bz);
  if (la < 1e-4f || lb < 1e-4f) return 0;
  const float c = std::clamp((ax * bx + az * bz) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}
}  // namespace

platform::VehicleController* AIDriver::Car() {
  if (!vehicle) vehicle = Owner().GetComponentInParent<platform::VehicleController>(true);
  return vehicle.Get();
}

void AIDriver::OnFirstFrame() {
  // A car with a driver never answers the player's throttle and steering.
  if (platform::VehicleController* car = Car()) car->SetInputEnabled(false);
  else platform::LogError("AIDriver on " + Owner().Name() + ": no VehicleController on it or above it to drive");
  if (driveOnStart) Drive();
}

void AIDriver::Drive() {
  if (route.empty()) {
    platform::LogWarning("AIDriver: nothing to drive to (the route is empty)", Owner().Name());
    return;
  }
  if (waypoint_ >= static_cast<int>(route.size())) waypoint_ = 0;
  driving_ = true;
  plannedFor_ = -1;
  stuckFor_ = 0;
  reverseFor_ = 0;
  if (platform::VehicleController* car = Car()) car->SetInputEnabled(false);
}

void AIDriver::Halt() {
  driving_ = false;
  if (platform::VehicleController* car = Car()) car->SetInputs(0, 1, 0);
}

void AIDriver::DriveTo(platform::Transform* destination) {
  route.clear();
  route.emplace_back(destination);
  waypoint_ = 0;
  loop = false;
  Drive();
}

void AIDriver::OnDisabled() {
  driving_ = false;
  // A car whose driver (or engine) is switched off brakes where it is.
  if (platform::VehicleController* car = vehicle.Get()) car->SetInputs(0, 1, 0);
}

void AIDriver::Plan(platform::Vec3 from, platform::Vec3 to) {
  planned_ = platform::CalculatePath(from, to, platform::kAllAreas, path_) && path_.corners.size() >= 2;
  corner_ = 1;
  replanIn_ = kReplanSeconds;
}

void AIDriver::OnPhysicsStep() {
  if (!driving_) return;
  platform::VehicleController* car = Car();
  if (!car) return;
  const float dt = platform::Time::Delta();
  const platform::Vec3 at = car->Node().Position();

  // A waypoint gone from the scene is passed over.
  platform::Transform* target = route[static_cast<std::size_t>(waypoint_)].Get();
  if (!target || Flat(at, target->Position()) < reachDistance) {
    ++waypoint_;
    if (waypoint_ >= static_cast<int>(route.size())) {
      if (!loop) {
        waypoint_ = static_cast<int>(route.size()) - 1;
        Halt();
        if (!OnArrived.Empty()) OnArrived.Invoke();
        return;
      }
      waypoint_ = 0;
    }
    return;  // the next step heads for the next one
  }
  replanIn_ -= dt;
  if (plannedFor_ != waypoint_ || replanIn_ <= 0) {
    Plan(at, target->Position());
    plannedFor_ = waypoint_;
  }
  Steer(*car, dt);
}

void AIDriver::Steer(platform::VehicleController& car, float dt) {
  const platform::Transform& node = car.Node();
  const platform::Vec3 at = node.Position();
  const platform::Vec3 goal = route[static_cast<std::size_t>(waypoint_)]->Position();
  const auto& corners = path_.corners;
  const int last = static_cast<int>(corners.size()) - 1;
  if (planned_) {
    const float pass = std::min(reachDistance, kCornerPass);
    while (corner_ < last && Flat(at, corners[static_cast<std::size_t>(corner_)]) < pass) ++corner_;
    aim_ = corners[static_cast<std::size_t>(corner_)];
    // A path that stops short of the waypoint (at the mesh's edge): on from its end, straight.
    if (corner_ == last && Flat(at, aim_) < pass) aim_ = goal;
  } else {
    aim_ = goal;  // off the mesh: straight for the waypoint
  }

  const platform::Vec3 local = node.InverseTransformDirection(aim_ - at);
  const float angle = std::atan2(local.x, local.z) * kRadToDeg;
  float steer = std::clamp(angle / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);

  // The speed it wants: slower toward a sharp corner ahead, and, at the end of
  // a route that stops, slow enough to halt at the waypoint.
  float want = cruiseSpeed;
  const float toAim = Flat(at, aim_);
  if (planned_ && corner_ < last) {
    const float turn = TurnAngle(at, aim_, corners[static_cast<std::size_t>(corner_ + 1)]);
    const float brakeRoom = (want * want - cornerSpeed * cornerSpeed) / (2 * kArrivalDeceleration);
    if (turn > 45 && toAim < brakeRoom + reachDistance) want = cornerSpeed;
  }
  if (std::abs(angle) > 35) want = std::min(want, cornerSpeed);
  const bool lastStop = !loop && waypoint_ == static_cast<int>(route.size()) - 1;
  if (lastStop) {
    const float rest = std::max(0.0f, Flat(at, goal) - reachDistance * 0.5f);
    want = std::min(want, std::sqrt(2 * kArrivalDeceleration * rest) + 0.5f);
  }

  const float forward = car.ForwardSpeed();
  float throttle = 0, brake = 0;
  if (reverseFor_ > 0) {
    // Backing out of a jam: reverse with the wheels turned the other way.
    reverseFor_ -= dt;
    car.SetInputs(-0.6f, 0, -steer);
    return;
  }
  const float error = want - forward;
  if (error > 0) throttle = std::clamp(error * 0.5f, 0.15f, 1.0f);
  else if (error < -1) brake = std::clamp(-error * 0.25f, 0.0f, 1.0f);

  stuckFor_ = (throttle > 0.5f && std::abs(forward) < kStuckSpeed) ? stuckFor_ + dt : 0;
  if (stuckFor_ > kStuckSeconds) {
    stuckFor_ = 0;
    reverseFor_ = kReverseSeconds;
  }
  car.SetInputs(throttle, brake, steer);
}

}  // namespace missions
