/*
 * Emits and moves particles kept in a fixed-size pool whose first count_ entries are alive. Each
 * late frame Simulate ages and moves the live ones, then, while playing, turns the emission rate
 * into whole particles through Emit. Positions and velocities are held in the simulation space, so
 * WorldPosition converts them only for local systems.
 */
#include "platform/particles/ParticleSystem.h"

#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleSystem::FitPool() {
  const auto size = static_cast<std::size_t>(Clamp(maxParticles, 0, kMostParticles));
  if (pool_.size() == size) return;
  // Only when maxParticles changed: the pool is sized once, not per frame.
  std::vector<Particle> pool(size);
  // Cut before the copy so that it fits the new pool: going from 100 to 50 places with 80 alive
  // keeps the first 50.
  count_ = std::min(count_, static_cast<int>(size));
  std::copy(pool_.begin(), pool_.begin() + count_, pool.begin());
  pool_ = std::move(pool);
}

void ParticleSystem::OnCreated() { FitPool(); }

void ParticleSystem::OnEnabled() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisabled() {
  Stop();
  Clear();
}

void ParticleSystem::OnLateFrame() { Simulate(platform::Time::Delta()); }

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  pending_ = 0;
}

// Ends emission only; live particles go on moving until their lifetime is over or Clear drops
// them.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

// Fits the pool first, so a changed maxParticles takes effect here. Once the pool is full the rest
// of the request is dropped.
void ParticleSystem::Emit(const EmitParams& params, int count) {
  FitPool();
  for (int i = 0; i < count && count_ < static_cast<int>(pool_.size()); ++i) EmitOne(params);
}

void ParticleSystem::EmitOne(const EmitParams& params) {
  // A point on the disc and a direction inside the cone, both about local +z.
  const float radius = shapeRadius * std::sqrt(RandomValue());
  const float around = RandomRange(0.0f, 2 * kPi);
  const Vec3 point(radius * std::cos(around), radius * std::sin(around), 0);
  // The square root keeps directions from bunching around the axis: a random value of 0.25 gives
  // half the angle, not a quarter.
  const float off = Clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad * std::sqrt(RandomValue());
  const float spin = RandomRange(0.0f, 2 * kPi);
  const Vec3 direction(std::sin(off) * std::cos(spin), std::sin(off) * std::sin(spin), std::cos(off));

  const bool world = simulationSpace == SimulationSpace::World;
  const Transform& node = Node();
  Particle& p = pool_[static_cast<std::size_t>(count_++)];
  p.position = params.position ? *params.position : (world ? node.TransformPoint(point) : point);
  // A velocity from the caller is used as it is, already in simulation space; startSpeed scales
  // only the random direction.
  p.velocity =
      params.velocity ? *params.velocity : (world ? node.TransformDirection(direction) : direction) * startSpeed;
  p.rotation3D = params.rotation3D ? *params.rotation3D : startRotation3D;
  p.size = params.startSize ? *params.startSize : startSize;
  p.color = params.startColor ? *params.startColor : startColor;
  p.lifetime = params.startLifetime ? *params.startLifetime : startLifetime;
  p.age = 0;
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vec3 gravity(0, kGravity * gravityModifier, 0);
  // Local particles move in the node's space, so world-down has to be turned into it.
  if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
    gravity = Node().InverseTransformDirection(gravity);
  for (int i = 0; i < count_;) {
    Particle& p = pool_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap and i stays put, so the moved one is still aged and
      // moved in this step.
      p = pool_[static_cast<std::size_t>(--count_)];  // order is not kept
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;
  if (IsEmitting()) {
    // Never more due than a pool holds, so the count converts whatever the rate and step.
    pending_ = std::min(pending_ + Clamp(rateOverTime, 0.0f, kMostRate) * dt, static_cast<float>(kMostParticles));
    // The fraction carries over: at 10 per second and a step of 0.25, 2.5 are due, 2 are emitted
    // and 0.5 stays, so the next step emits 3.
    const int due = static_cast<int>(pending_);
    pending_ -= static_cast<float>(due);
    Emit(due);
  }
  time_ += dt;
  // Wrapping keeps the overshoot: with a duration of 5, a time of 5.25 becomes 0.25. Without
  // looping, playing ends only after the last particle has gone.
  if (looping && duration > 0)
    time_ = std::fmod(time_, duration);
  else if (!looping && time_ >= duration && count_ == 0)
    playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : Node().TransformPoint(p.position);
}

}  // namespace platform
