// A particle emitter simulated on the CPU: emission over time or on demand,
// particles that move, fall and die; the window's renderer draws the live
// list. Particles live in a pool sized once from maxParticles, so emitting
// and simulating never allocate.
//
// Particles age by the frame's scaled time (they freeze while the game is
// paused) in the late-frame moment, after the frame's emissions; a particle
// dies in the step that brings its age to its lifetime.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

// Where particle positions are kept: on the emitter's node (they follow it)
// or in the world (they stay where they were emitted).
enum class SimulationSpace { Local, World };

struct Particle {
  Vec3 position{0};    // in the system's simulation space
  Vec3 velocity{0};    // units per second, in the simulation space
  Vec3 rotation3D{0};  // Euler angles in degrees
  float size = 1;
  Vec4 color{1};
  float age = 0;
  float lifetime = 1;
};

// What one Emit call sets instead of the system's start values. Position,
// velocity and rotation are in the system's simulation space.
struct EmitParams {
  std::optional<Vec3> position;  // default: a point of the emitter's shape
  std::optional<Vec3> velocity;  // default: along the shape at startSpeed
  std::optional<Vec3> rotation3D;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
  std::optional<Vec4> startColor;
};

class ParticleSystem final : public Behaviour {
 public:
  static constexpr int kMostParticles = 100000;
  static constexpr float kMostRate = 1.0e6f;  // particles per second

  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // play whenever the system becomes enabled
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Vec3 startRotation3D{0};
  Vec4 startColor{1};
  float gravityModifier = 0;  // times world gravity
  int maxParticles = 1000;    // pool size, at most kMostParticles
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float rateOverTime = 10;  // particles per second while emitting, at most kMostRate
  // Emission shape: a cone along the node's forward axis, from a disc of
  // shapeRadius, spreading up to shapeAngle degrees off the axis.
  float shapeAngle = 25;
  float shapeRadius = 1;

  // Starts emitting from the beginning of the cycle.
  void Play();
  // Stops emitting; live particles go on until they die.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emits at once, playing or not; beyond maxParticles the rest are dropped.
  void Emit(int count);
  void Emit(const EmitParams& params, int count);

  // Played and not stopped; a one-cycle system stops by itself once its
  // cycle is over and its last particle has died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && (looping || time_ < duration); }
  bool IsAlive() const { return playing_ || count_ > 0; }
  // Seconds into the current cycle.
  float Time() const { return time_; }

  std::span<const Particle> Particles() const { return {pool_.data(), static_cast<std::size_t>(count_)}; }
  int ParticleCount() const { return count_; }
  std::size_t PoolCapacity() const { return pool_.capacity(); }
  Vec3 WorldPosition(const Particle& p) const;

  // One step of `dt` seconds: age, move and kill, then emit by rate.
  void Simulate(float dt);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  void FitPool();
  void EmitOne(const EmitParams& params);

  std::vector<Particle> pool_;
  int count_ = 0;
  bool playing_ = false;
  float time_ = 0;
  float pending_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace platform
