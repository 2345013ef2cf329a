// A line through points, drawn as a ribbon facing the camera: its width and
// colour run from the start values at the first point to the end values at
// the last. The guide line and the debug drawing use it.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class LineRenderer final : public Behaviour {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // else the points are in the node's space
  bool loop = false;          // joins the last point back to the first
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Vec4 startColor{1};  // alpha blends the line over the scene
  Vec4 endColor{1};

  void SetPositions(const std::vector<Vec3>& points) { positions = points; }
  int PositionCount() const { return static_cast<int>(positions.size()); }
};

}  // namespace platform
