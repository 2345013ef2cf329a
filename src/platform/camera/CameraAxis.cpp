/*
 * Turns an input value into a speed, ramps that speed, and moves the axis value by it within the
 * range. All axes share one reader function, which is never null because a null one is replaced by
 * a reader that returns 0.
 */
#include "platform/camera/CameraAxis.h"

#include <cmath>

#include "platform/math/Math.h"

namespace platform {

namespace {
float ReadNothing(std::string_view) { return 0; }
AxisReader g_reader = &ReadNothing;
}  // namespace

void SetAxisReader(AxisReader reader) { g_reader = reader ? reader : &ReadNothing; }
AxisReader CurrentAxisReader() { return g_reader; }

void CameraAxis::Update(float dt) {
  if (!inputAxisName.empty()) inputValue = g_reader(inputAxisName);
  // Also turns away a NaN step, which would otherwise stick in value.
  if (!(dt > 0)) return;
  const float target = (invert ? -inputValue : inputValue) * maxSpeed;
  const bool speedingUp = std::abs(target) > std::abs(speed) && target * speed >= 0;
  const float rampTime = speedingUp ? accelTime : decelTime;
  if (rampTime <= 0 || maxSpeed <= 0) {
    speed = target;
  } else {
    // With maxSpeed 300, accelTime 0.5 and dt 0.1, speed changes by at most 60.
    speed = MoveTowards(speed, target, std::abs(maxSpeed) * dt / rampTime);
  }
  value += speed * dt;

  const float range = maxValue - minValue;
  if (range <= 0) {
    value = minValue;
    speed = 0;
  } else if (wrap) {
    if (value < minValue || value > maxValue) value = minValue + Repeat(value - minValue, range);
  } else if (value <= minValue || value >= maxValue) {
    value = Clamp(value, minValue, maxValue);
    // Pushing against a stop builds no speed to unwind later.
    if ((value == minValue && speed < 0) || (value == maxValue && speed > 0)) speed = 0;
  }
}

}  // namespace platform
