// Wall-clock frame timing for a windowed run: the delta handed to
// Engine::Step (clamped, so a stall is not replayed as a burst of physics
// steps) and the wait that holds a frame cap when vsync is not there.
#pragma once

namespace platform {

class FramePacer {
 public:
  // The longest frame the engine is told about.
  static constexpr double kMaxDelta = 0.1;

  // A frame began at `now` seconds; the delta since the previous one,
  // clamped to [0, kMaxDelta]. The first frame gets `firstDelta`.
  double Begin(double now, double firstDelta = 1.0 / 60.0);
  // Seconds to wait at `now` so that frames start no closer than 1/fps
  // apart; 0 when fps <= 0 or the frame already took long enough.
  double CapWait(double now, int fps) const;
  // Forget the previous frame (after a pause), so the next delta is the first.
  void Reset() { started_ = false; }

 private:
  bool started_ = false;
  double frameStart_ = 0;
};

}  // namespace platform
