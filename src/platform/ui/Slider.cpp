/*
 * Keeps a bar's value inside its range and maps touches to values. OnClick turns a point into a
 * fraction, SetNormalizedValue turns that into a value, and SetValue stores it and tells
 * listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::Constrain(float value) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // NaN must be replaced first, since it compares false with both limits.
  if (std::isnan(value)) value = lo;
  float v = Clamp(value, lo, hi);
  if (wholeNumbers) {
    // Round, but never onto a whole number outside the range.
    const float first = std::ceil(lo);
    const float last = std::floor(hi);
    // For a range of 0.5 to 2.5, first is 1 and last is 2, so 2.5 rounds to 3 and is brought back
    // to 2. A range such as 0.2 to 0.8 holds no whole number, and the value stays as it is.
    v = first <= last ? Clamp(std::round(v), first, last) : v;
  }
  return v;
}

void Slider::SetValue(float value) {
  // Compares with the value as read under the present limits, which may have changed since value_
  // was stored.
  const float before = Value();
  value_ = Constrain(value);
  if (value_ != before) onValueChanged.Invoke();
}

float Slider::NormalizedValue() const {
  // A range of no width would make the fraction a division by zero.
  if (Approximately(minValue, maxValue)) return 0;
  return InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t))); }

void Slider::OnClick(Vec2 where) {
  float t = where.x;
  switch (direction) {
    case SliderDirection::LeftToRight: t = where.x; break;
    case SliderDirection::RightToLeft: t = 1 - where.x; break;
    case SliderDirection::TopToBottom: t = where.y; break;
    case SliderDirection::BottomToTop: t = 1 - where.y; break;
  }
  SetNormalizedValue(t);
}

}  // namespace platform
