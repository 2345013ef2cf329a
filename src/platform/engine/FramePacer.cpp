#include "platform/engine/FramePacer.h"

namespace platform {

double FramePacer::Begin(double now, double firstDelta) {
  double delta = started_ ? now - frameStart_ : firstDelta;
  started_ = true;
  frameStart_ = now;
  if (!(delta > 0)) delta = 0;  // also a clock that went backwards, or NaN
  return delta > kMaxDelta ? kMaxDelta : delta;
}

double FramePacer::CapWait(double now, int fps) const {
  if (fps <= 0 || !started_) return 0;
  const double wait = frameStart_ + 1.0 / fps - now;
  return wait > 0 ? wait : 0;
}

}  // namespace platform
