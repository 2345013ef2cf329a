// A list of points kept on an object for designers; nothing reads it.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace navigation {

class Curve : public platform::Behaviour {
 public:
  std::vector<platform::Vec3> points;
};

}  // namespace navigation
