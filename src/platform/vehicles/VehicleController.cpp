#include "platform/vehicles/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

// Below this speed (m/s) pushing the throttle against the motion drives that
// way instead of braking, so one axis both brakes and reverses.
constexpr float kTurnAroundSpeed = 0.5f;
constexpr float kMinRadius = 0.01f;
// How far a node may differ from its body before it counts as moved by hand
// (metres; for a turn, of the tip of a unit axis); below this it is rounding.
constexpr float kMovedByHand = 1e-3f;
constexpr float kTurnedByHand = 1e-3f;
// A wheel in the air keeps turning and slows by this share per step.
constexpr float kAirSpinKeep = 0.99f;

// The wheel rays go through the physics facility's own queries, so that they
// see its colliders with their layers and trigger rule. The vehicle's own
// body is never ground.
class WheelRays final : public btVehicleRaycaster {
 public:
  explicit WheelRays(PhysicsWorld& world) : world_(world) {}

  void Begin(const Rigidbody* self, LayerMask mask, std::size_t wheelCount) {
    self_ = self;
    mask_ = mask;
    next_ = 0;
    grounds_.resize(wheelCount);
  }
  Collider* Ground(std::size_t wheel) const { return wheel < grounds_.size() ? grounds_[wheel] : nullptr; }

  // Bullet casts one ray per wheel, in wheel order.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Collider** ground = next_ < grounds_.size() ? &grounds_[next_] : nullptr;
    ++next_;
    if (ground) *ground = nullptr;
    const btVector3 along = to - from;
    const float length = along.length();
    if (!(length > 0)) return nullptr;
    world_.RaycastAll(ToVec(from), ToVec(along), length, mask_, hits_, QueryTriggers::Ignore);
    for (const RaycastHit& hit : hits_) {
      if (self_ && hit.rigidbody == self_) continue;
      result.m_hitPointInWorld = ToBt(hit.point);
      result.m_hitNormalInWorld = SqrMagnitude(hit.normal) > 0 ? ToBt(hit.normal) : -along / length;
      result.m_distFraction = hit.distance / length;
      if (ground) *ground = hit.collider;
      // Bullet treats what it gets back as the body the tyre pushes against;
      // the fixed body keeps it from pushing bodies it does not own.
      return &btTypedConstraint::getFixedBody();
    }
    return nullptr;
  }

 private:
  PhysicsWorld& world_;
  const Rigidbody* self_ = nullptr;
  LayerMask mask_;
  std::size_t next_ = 0;
  std::vector<Collider*> grounds_;
  std::vector<RaycastHit> hits_;
};

}  // namespace

// Bullet's raycast vehicle on the chassis body. It is stepped from the
// vehicle's physics-step moment, just before the world's simulation, so that
// its pushes go into that step's motion: a car at rest reads no speed.
struct VehicleController::Chassis {
  Chassis(VehicleController& o, PhysicsWorld& w, btRigidBody& b)
      : owner(o), body(&b), rays(w), vehicle(btRaycastVehicle::btVehicleTuning(), &b, &rays) {
    vehicle.setCoordinateSystem(0, 1, 2);
    const btRaycastVehicle::btVehicleTuning tuning;
    for (std::size_t i = 0; i < owner.wheels.size(); ++i)
      vehicle.addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f, tuning, false);
    spinRates.assign(owner.wheels.size(), 0.0f);
  }
  Chassis(const Chassis&) = delete;
  Chassis& operator=(const Chassis&) = delete;

  void Simulate(const Rigidbody& rb, btScalar dt);

  VehicleController& owner;
  btRigidBody* body;
  WheelRays rays;
  btRaycastVehicle vehicle;
  std::vector<float> spinRates;  // radians per second
  // Set from the inputs for the step that follows.
  float steerRadians = 0;
  float drivePerWheel = 0;  // N
  float brakePerWheel = 0;  // N
};

void VehicleController::Chassis::Simulate(const Rigidbody& rb, btScalar dt) {
  // Wheels are given in the node's frame; the body's frame sits at its centre
  // of mass, wherever the colliders put it.
  const Vec3 nodePosition = rb.Position();
  const Quat nodeRotation = rb.Rotation();
  const btTransform nodeToBody =
      body->getWorldTransform().inverseTimes(btTransform(ToBt(nodeRotation), ToBt(nodePosition)));
  const btVector3 down = nodeToBody.getBasis() * btVector3(0, -1, 0);
  const btVector3 axle = nodeToBody.getBasis() * btVector3(-1, 0, 0);
  // Bullet's spring and damper rates are per unit of chassis mass.
  const btScalar perMass = body->getInvMass();
  const std::size_t count = owner.wheels.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Wheel& w = owner.wheels[i];
    btWheelInfo& info = vehicle.getWheelInfo(static_cast<int>(i));
    const float rest = std::max(0.0f, w.suspensionRestLength);
    info.m_chassisConnectionPointCS = nodeToBody * ToBt(w.position);
    info.m_wheelDirectionCS = down;
    info.m_wheelAxleCS = axle;
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100;  // fully compressed at the attach point
    info.m_wheelsRadius = std::max(kMinRadius, w.radius);
    info.m_suspensionStiffness = std::max(0.0f, w.stiffness) * perMass;
    info.m_wheelsDampingCompression = std::max(0.0f, w.damping) * perMass;
    info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
    info.m_frictionSlip = std::max(0.0f, w.frictionSlip);
    info.m_rollInfluence = w.rollInfluence;
    info.m_maxSuspensionForce = BT_LARGE_FLOAT;
    info.m_steering = w.steer ? steerRadians : 0;
    info.m_engineForce = w.drive ? drivePerWheel : 0;
    // Bullet limits a braking tyre by an impulse per step.
    info.m_brake = brakePerWheel * dt;
  }

  rays.Begin(&rb, owner.groundMask, count);
  vehicle.updateVehicle(dt);

  for (std::size_t i = 0; i < count; ++i) {
    const btWheelInfo& info = vehicle.getWheelInfo(static_cast<int>(i));
    const btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
    WheelState& s = owner.states_[i];
    s.grounded = ray.m_isInContact;
    s.contactPoint = ToVec(ray.m_contactPointWS);
    s.contactNormal = ToVec(ray.m_contactNormalWS);
    s.ground = rays.Ground(i);
    s.suspensionLength = ray.m_suspensionLength;
    s.steerAngle = info.m_steering * kRad2Deg;
    // A grounded wheel rolls with the ground under it; one in the air runs down.
    float& rate = spinRates[i];
    if (s.grounded) {
      const float steer = info.m_steering;
      Vec3 heading = nodeRotation * Vec3(std::sin(steer), 0, std::cos(steer));
      heading = SafeNormalize(ProjectOnPlane(heading, s.contactNormal));
      const btVector3 at = ray.m_hardPointWS - body->getCenterOfMassPosition();
      rate = glm::dot(ToVec(body->getVelocityInLocalPoint(at)), heading) / info.m_wheelsRadius;
    } else {
      rate *= kAirSpinKeep;
    }
    s.spin = Repeat(s.spin + rate * dt * kRad2Deg, 360.0f);
  }
}

// ---- The component ------------------------------------------------------------

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::SetInputs(float throttle, float brake, float steer) {
  throttle_ = Clamp(throttle, -1.0f, 1.0f);
  brake_ = Clamp01(brake);
  steer_ = Clamp(steer, -1.0f, 1.0f);
}

Rigidbody* VehicleController::Body() const {
  if (Rigidbody* rb = body_.Get()) return rb;
  return GetComponent<Rigidbody>();
}

float VehicleController::Speed() const {
  const Rigidbody* rb = Body();
  return rb ? Magnitude(rb->Velocity()) : 0.0f;
}

float VehicleController::ForwardSpeed() const {
  const Rigidbody* rb = Body();
  return rb ? glm::dot(rb->Velocity(), Node().Forward()) : 0.0f;
}

const WheelState& VehicleController::GetWheelState(int index) const {
  static const WheelState kInTheAir;
  if (index < 0 || static_cast<std::size_t>(index) >= states_.size() ||
      static_cast<std::size_t>(index) >= wheels.size())
    return kInTheAir;
  return states_[static_cast<std::size_t>(index)];
}

int VehicleController::GroundedWheelCount() const {
  int n = 0;
  for (int i = 0; i < WheelCount(); ++i) n += GetWheelState(i).grounded ? 1 : 0;
  return n;
}

void VehicleController::OnEnabled() {
  world_ = &Engine::Current().GetService<PhysicsWorld>();
  body_ = GetComponent<Rigidbody>();
  warnedNoBody_ = false;
  placedPosition_ = Node().Position();
  placedRotation_ = Node().Rotation();
}

bool VehicleController::OnFellOutOfWorld() {
  Node().SetPositionAndRotation(placedPosition_, placedRotation_);
  if (Rigidbody* rb = Body()) {
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
  if (chassis_) std::fill(chassis_->spinRates.begin(), chassis_->spinRates.end(), 0.0f);
  return true;
}

void VehicleController::OnDisabled() { Leave(); }

void VehicleController::Leave() {
  chassis_.reset();
  for (WheelState& s : states_) s.grounded = false;
}

void VehicleController::ReadInputs() {
  const float forward = Clamp(Input::GetAxisRaw(throttleAxis), -1.0f, 1.0f);
  const float steer = Clamp(Input::GetAxisRaw(steerAxis), -1.0f, 1.0f);
  const float speed = ForwardSpeed();
  const bool against = (forward > 0 && speed < -kTurnAroundSpeed) || (forward < 0 && speed > kTurnAroundSpeed);
  SetInputs(against ? 0.0f : forward, against ? std::abs(forward) : 0.0f, steer);
}

void VehicleController::OnPhysicsStep() {
  if (inputEnabled) ReadInputs();
  Rigidbody* rb = Body();
  body_ = rb;
  if (!rb) {
    if (!warnedNoBody_) LogWarning("VehicleController needs a Rigidbody on its object", Owner().Name());
    warnedNoBody_ = true;
    Leave();
    return;
  }
  btRigidBody* bt = BulletBody(*rb);
  if (!bt || !bt->isInWorld() || !(bt->getInvMass() > 0) || wheels.empty()) {
    Leave();
    return;
  }
  // The world places a body moved by hand only when it steps; the wheels
  // must start from where the car now is.
  const Transform& node = Node();
  const Quat bodyRotation = rb->Rotation();
  if (Distance(node.Position(), rb->Position()) > kMovedByHand ||
      Distance(node.Forward(), bodyRotation * WorldForward()) > kTurnedByHand ||
      Distance(node.Up(), bodyRotation * WorldUp()) > kTurnedByHand) {
    world_->SyncTransforms();
    placedPosition_ = node.Position();
    placedRotation_ = node.Rotation();
  }
  if (!chassis_ || chassis_->body != bt || static_cast<std::size_t>(chassis_->vehicle.getNumWheels()) != wheels.size()) {
    chassis_.reset();
    chassis_ = std::make_unique<Chassis>(*this, *world_, *bt);
    states_.assign(wheels.size(), WheelState{});
  }
  PrepareStep();
  // A parked car sleeps; a driver's input wakes it, and so does ground lost
  // under a wheel (the rays still run while it sleeps).
  if (throttle_ != 0 || steer_ != 0) bt->activate(true);
  const int groundedBefore = GroundedWheelCount();
  chassis_->Simulate(*rb, Time::Delta());
  if (GroundedWheelCount() != groundedBefore) bt->activate(true);
}

void VehicleController::PrepareStep() {
  Chassis& c = *chassis_;
  int driving = 0;
  for (const Wheel& w : wheels) driving += w.drive ? 1 : 0;
  const float perWheel = 1.0f / static_cast<float>(wheels.size());
  const float speed = ForwardSpeed();
  const float top = topSpeedKmh / 3.6f;
  const bool overTop = (throttle_ > 0 && speed >= top) || (throttle_ < 0 && speed <= -top);
  c.steerRadians = steer_ * maxSteerAngle * kDeg2Rad;
  c.drivePerWheel = 0;
  c.brakePerWheel = 0;
  if (brake_ > 0) {
    c.brakePerWheel = brake_ * std::max(0.0f, maxBrakeForce) * perWheel;
  } else if (throttle_ != 0 && driving > 0) {
    if (!overTop) c.drivePerWheel = throttle_ * maxMotorForce / static_cast<float>(driving);
  } else {
    c.brakePerWheel = std::max(0.0f, rollingResistance) * perWheel;
  }
}

void VehicleController::OnLateFrame() {
  if (!chassis_) return;
  const Transform& node = Node();
  const Vec3 position = node.Position();
  const Quat rotation = node.Rotation();
  const std::size_t count = std::min(wheels.size(), states_.size());
  for (std::size_t i = 0; i < count; ++i) {
    Transform* visual = wheels[i].visual.Get();
    // A wheel node that carries the chassis would drag it along.
    if (!visual || node.IsChildOf(*visual)) continue;
    const WheelState& s = states_[i];
    const Vec3 centre = wheels[i].position + Vec3(0, -s.suspensionLength, 0);
    visual->SetPositionAndRotation(position + rotation * centre, rotation * AngleAxis(s.steerAngle, WorldUp()) *
                                                                     AngleAxis(s.spin, WorldRight()));
  }
}

}  // namespace platform
