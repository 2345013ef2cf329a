// A line through points, drawn as a ribbon: facing the camera, or lying across
// its node's Z axis (a line on the ground faces up). Its width runs from the
// start value at the first point to the end value at the last, and so does its
// colour (or along its colour gradient when that has keys). A material tints
// it, fades it ("_Alpha") and textures it by the texture mode. The guide line
// and the debug drawing use it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

// How a material's texture runs along the line (u along it, v across it).
enum class LineTextureMode {
  Stretch = 0,               // once over the whole line, by length
  Tile = 1,                  // once every "_Tiling" metres of line (1 without it)
  DistributePerSegment = 2,  // once over the whole line, an equal share per segment
  RepeatPerSegment = 3,      // once per segment
};

// Which way the ribbon faces.
enum class LineAlignment {
  View,        // towards the camera
  TransformZ,  // along its node's Z axis
};

struct GradientColorKey {
  float time = 0;  // 0 at the line's start, 1 at its end
  Vec4 color{1};
};

// Colours by position along a line, linear between keys (kept in time order
// by whoever writes them); before the first key the first colour, after the
// last the last.
struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  bool Empty() const { return colorKeys.empty(); }
  Vec4 Evaluate(float t) const;
};

class LineRenderer final : public Behaviour {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // else the points are in the node's space
  bool loop = false;          // joins the last point back to the first
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Vec4 startColor{1};  // alpha blends the line over the scene
  Vec4 endColor{1};
  Gradient colorGradient;  // with keys, in place of the start and end colours
  std::string material;    // a content material's name; none: plain colour
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::View;
  // A ribbon is drawn unlit and never into the shadow map; these say what the
  // content asked for.
  bool receiveShadows = true;
  bool castShadows = true;

  // Copies the points, reusing the list's room (no allocation once it is large enough).
  void SetPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }
  int PositionCount() const { return static_cast<int>(positions.size()); }
  // The colour at `t` (0 start, 1 end) before the material's tint.
  Vec4 ColorAt(float t) const;
};

}  // namespace platform
