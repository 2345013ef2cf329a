// The triangle soup a navigation mesh is built from, gathered from the scene:
// boxes of navigation-static objects and triangles other systems add.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

struct NavMeshSource {
  std::vector<Vec3> vertices;
  std::vector<int> indices;            // three per triangle
  std::vector<std::uint8_t> walkable;  // one per triangle; 0: blocks but is never walked on

  void Clear();
  std::size_t TriangleCount() const { return walkable.size(); }
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool canWalk = true);
  // A box of `size` around `center`, both in the space that `localToWorld` maps
  // to the world. Faces are wound so that their normals point out of the box,
  // also under mirroring transforms.
  void AddBox(const Mat4& localToWorld, Vec3 center, Vec3 size, bool canWalk = true);
};

}  // namespace platform
