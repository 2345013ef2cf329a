// A car on raycast wheels: the chassis is this object's Rigidbody with its
// colliders, and each wheel is a suspension ray with a spring, a damper and
// tyre grip that push the chassis every physics step. Throttle, brake and
// steering come from two input axes, or from SetInputs when input is off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Collider;
class PhysicsWorld;
class Registry;
class Rigidbody;
void RegisterVehiclesTypes(Registry& registry);

// One wheel as content describes it. Positions are in the chassis node's
// frame (its scale is not applied); the suspension hangs along the node's -y.
struct Wheel {
  Vec3 position{0};                   // top of the suspension
  float radius = 0.35f;               // metres
  float suspensionRestLength = 0.3f;  // attach point to wheel centre with the spring relaxed
  float stiffness = 35000;            // spring rate, N per metre of compression
  float damping = 4500;               // N per m/s of suspension travel
  float frictionSlip = 2;             // tyre grip: the most it pushes, as a multiple of its load
  float rollInfluence = 0.1f;         // where grip pushes: 0 level with the centre of mass (no body roll), 1 at the contact
  bool steer = false;
  bool drive = false;
  Ref<Transform> visual;  // optional node placed at the wheel centre, steered and spun
};

// What one wheel is doing, as of the last physics step.
struct WheelState {
  bool grounded = false;
  Vec3 contactPoint{0};  // world; the end of the ray when not grounded
  Vec3 contactNormal{0, 1, 0};
  Ref<Collider> ground;  // under the wheel, when grounded
  float suspensionLength = 0;  // attach point to wheel centre
  float steerAngle = 0;        // degrees; positive turns the wheel towards the chassis' +x
  float spin = 0;              // degrees about the axle, in [0, 360)
};

class VehicleController final : public Behaviour {
 public:
  std::vector<Wheel> wheels;
  float maxMotorForce = 6000;    // N at full throttle, shared by the driving wheels
  float maxBrakeForce = 8000;    // N at full brake, shared by all wheels
  float rollingResistance = 150;  // N that slows the car when it neither drives nor brakes
  float maxSteerAngle = 30;      // degrees at full steering
  float topSpeedKmh = 140;       // the motor stops pushing beyond this, either way
  bool inputEnabled = true;
  std::string throttleAxis = "Vertical";  // > 0 forward, < 0 brakes, then reverses
  std::string steerAxis = "Horizontal";   // > 0 steers right (towards +x)
  LayerMask groundMask = kDefaultRaycastLayers;

  VehicleController();
  ~VehicleController() override;

  // For code that drives (tests, AI); the input axes overwrite these at each
  // step while input is enabled. Throttle in [-1, 1] (< 0 reverses), brake in
  // [0, 1] (wins over throttle), steer in [-1, 1].
  void SetInputs(float throttle, float brake, float steer);
  void SetInputEnabled(bool on) { inputEnabled = on; }
  float Throttle() const { return throttle_; }
  float Brake() const { return brake_; }
  float Steer() const { return steer_; }

  // Speed of the chassis, and its part along the chassis' +z (negative when reversing).
  float Speed() const;
  float SpeedKmh() const { return Speed() * 3.6f; }
  float ForwardSpeed() const;

  int WheelCount() const { return static_cast<int>(wheels.size()); }
  // Of the wheels as last simulated; an index out of range reads as a wheel in the air.
  const WheelState& GetWheelState(int index) const;
  int GroundedWheelCount() const;
  // The chassis body (the Rigidbody on this object), or null.
  Rigidbody* Body() const;

  void OnEnabled() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;
  void OnDisabled() override;
  // Fallen off the world: back at its last placement (where the scene or the
  // game last put it), at rest.
  bool OnFellOutOfWorld() override;

  // The raycast vehicle inside the physics world; defined in the .cpp.
  struct Chassis;

 private:
  friend void RegisterVehiclesTypes(Registry& registry);
  void ReadInputs();
  void PrepareStep();
  void Leave();

  float throttle_ = 0;
  float brake_ = 0;
  float steer_ = 0;
  std::vector<WheelState> states_;
  std::unique_ptr<Chassis> chassis_;
  PhysicsWorld* world_ = nullptr;
  Ref<Rigidbody> body_;
  bool warnedNoBody_ = false;
  Vec3 placedPosition_{0};
  Quat placedRotation_{1, 0, 0, 0};
};

}  // namespace platform
