// Frame time: scaled and unscaled delta, time scale, fixed physics steps.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxStepsPerFrame = 8;

  // Scaled delta of the running update: the fixed step inside a physics step.
  float Delta() const { return inPhysicsStep_ ? kFixedStep : delta_; }
  float UnscaledDelta() const { return unscaledDelta_; }
  double ScaledTime() const { return scaledTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  float Scale() const { return scale_; }
  void SetScale(float s) { scale_ = s < 0 ? 0 : s; }
  std::uint64_t FrameCount() const { return frame_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool InPhysicsStep() const { return inPhysicsStep_; }
  // How far the clock has run past the last physics step, in steps (0..1):
  // where a renderer draws between the last two physics states.
  float PhysicsAlpha() const {
    const double a = physicsAccumulator_ / static_cast<double>(kFixedStep);
    return static_cast<float>(a < 0 ? 0 : (a > 1 ? 1 : a));
  }

 private:
  friend class Engine;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  double scaledTime_ = 0;
  double unscaledTime_ = 0;
  double physicsAccumulator_ = 0;
  float scale_ = 1;
  std::uint64_t frame_ = 0;
  int targetFrameRate_ = -1;
  bool inPhysicsStep_ = false;
};

// The running engine's clock.
namespace Time {
float Delta();
// True inside a physics step (its moments, the simulation and its trigger and collision moments).
bool InPhysicsStep();
float UnscaledDelta();
double Now();
double UnscaledNow();
float Scale();
void SetScale(float scale);
void SetTargetFrameRate(int fps);
int TargetFrameRate();
std::uint64_t FrameCount();
}  // namespace Time

}  // namespace platform
