// One input-driven axis of an orbit camera: a value turned by an input value
// at a speed that ramps up and down; a heading wraps round, a height clamps.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// How axes read named input. The input layer installs its reader; until then
// (and after SetAxisReader(nullptr)) every axis reads 0.
using AxisReader = float (*)(std::string_view axisName);
void SetAxisReader(AxisReader reader);
AxisReader CurrentAxisReader();

struct CameraAxis {
  float value = 0;
  // -1..1 in normal use; the speed is inputValue * maxSpeed.
  float inputValue = 0;
  // When set, inputValue is read from this input axis at every update.
  std::string inputAxisName;
  float maxSpeed = 300;  // value units per second at full input
  // Seconds to reach full speed from rest, and to come back to rest; zero
  // follows the input at once.
  float accelTime = 0;
  float decelTime = 0;
  bool invert = false;
  float minValue = -180;
  float maxValue = 180;
  // Wrapping axes leave the range on one side and come back on the other.
  bool wrap = true;

  // Current speed; kept between updates for the ramps.
  float speed = 0;

  void Update(float dt);
};

}  // namespace platform
