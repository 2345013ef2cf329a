/*
 * Draws random values from a float range and limits values to it.
 */
#include "core/MinMax.h"

#include "platform/math/Random.h"

namespace core {

float MinMax::RandomValue() const { return platform::RandomRange(min, max); }

// With min 5 and max 1, 3 gives 5 but 7 gives 1.
float MinMax::Clamp(float value) const {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace core
