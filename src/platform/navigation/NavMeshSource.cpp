/*
 * Collects world-space triangles in three arrays that must grow together: AddTriangle appends one
 * as given, and AddBox turns a transformed box into twelve whose normals face out. Each call
 * numbers its vertices from the array size it finds on entry, so calls can be mixed in any order.
 */
#include "platform/navigation/NavMeshSource.h"

namespace platform {

void NavMeshSource::Clear() {
  vertices.clear();
  indices.clear();
  walkable.clear();
}

void NavMeshSource::AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool canWalk) {
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.push_back(base);
  indices.push_back(base + 1);
  indices.push_back(base + 2);
  walkable.push_back(canWalk ? 1 : 0);
}

void NavMeshSource::AddBox(const Mat4& localToWorld, Vec3 center, Vec3 size, bool canWalk) {
  const Vec3 h = size * 0.5f;
  Vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corner[i] = Vec3(localToWorld * Vec4(local, 1.0f));
  }
  const Vec3 middle = Vec3(localToWorld * Vec4(center, 1.0f));
  // Each face as a quad of corner numbers (bit 0: +x, bit 1: +y, bit 2: +z).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), corner, corner + 8);
  for (const auto& f : kFaces) {
    // Winding is judged on the transformed corners, so mirroring is covered. For an untransformed
    // box, face {0, 2, 6, 4} lies at -x but its normal comes out along +x; the dot product is
    // negative and the swap turns it into {0, 4, 6, 2}.
    int q[4] = {f[0], f[1], f[2], f[3]};
    const Vec3 a = corner[q[0]], b = corner[q[1]], c = corner[q[2]];
    const Vec3 faceMiddle = (a + c) * 0.5f;
    // Recast takes the cross product of the first two edges as the normal.
    if (glm::dot(glm::cross(b - a, c - a), faceMiddle - middle) < 0) std::swap(q[1], q[3]);
    const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    for (const auto& t : tris) {
      for (int k : t) indices.push_back(base + k);
      walkable.push_back(canWalk ? 1 : 0);
    }
  }
}

}  // namespace platform
