// A float range, and the editor annotation that gives a range field a
// two-handled slider.
#pragma once

namespace core {

struct MinMax {
  float min = 0;
  float max = 0;

  MinMax() = default;
  MinMax(float lo, float hi) : min(lo), max(hi) {}

  float Min() const { return min; }
  void Min(float v) { min = v; }
  float Max() const { return max; }
  void Max(float v) { max = v; }
  // Uniform in [min, max], both ends included, from the global generator.
  float RandomValue() const;
  // The lower bound is tested first.
  float Clamp(float value) const;
};

// Editor metadata only: the bounds of the two-handled slider. No run-time effect.
struct MinMaxSliderAttribute {
  float Min;
  float Max;
  constexpr MinMaxSliderAttribute(float lo, float hi) : Min(lo), Max(hi) {}
};

}  // namespace core
