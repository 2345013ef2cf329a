// Boxes turned into triangles for the mesh builder: placement and winding.
#include "platform/navigation/NavMeshSource.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace platform;

namespace {

// The cross product is left unnormalized. Its direction follows the winding by the right-hand
// rule, which is what the outward check needs; its length is twice the triangle's area.
Vec3 TriangleNormal(const NavMeshSource& s, std::size_t t) {
  const Vec3 a = s.vertices[static_cast<std::size_t>(s.indices[3 * t])];
  const Vec3 b = s.vertices[static_cast<std::size_t>(s.indices[3 * t + 1])];
  const Vec3 c = s.vertices[static_cast<std::size_t>(s.indices[3 * t + 2])];
  return glm::cross(b - a, c - a);
}

Vec3 TriangleMiddle(const NavMeshSource& s, std::size_t t) {
  Vec3 m(0);
  for (int k = 0; k < 3; ++k) m += s.vertices[static_cast<std::size_t>(s.indices[3 * t + static_cast<std::size_t>(k)])];
  return m / 3.0f;
}

// A placement that mirrors along one axis has a negative determinant and reverses the winding of
// each triangle it moves. Two cases mirror that way, so AddBox has to make up for it to keep the
// faces outward.
TEST(NavMeshSource, BoxFacesPointOutwardUnderAnyPlacement) {
  struct Case {
    const char* name;
    Mat4 toWorld;
    bool upright;  // axes stay axes: exactly the two top triangles face up
  } cases[] = {
      {"identity", Mat4(1.0f), true},
      {"moved and turned", glm::rotate(glm::translate(Mat4(1.0f), Vec3(3, 1, -2)), 0.7f, glm::normalize(Vec3(1, 2, 3))),
       false},
      {"mirrored in x", glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)), true},
      {"mirrored and stretched", glm::scale(Mat4(1.0f), Vec3(2, -0.5f, 3)), true},
  };
  const Vec3 center(0.5f, 0.25f, -1), size(2, 1, 4);
  for (const Case& c : cases) {
    NavMeshSource s;
    s.AddBox(c.toWorld, center, size, true);
    ASSERT_EQ(s.TriangleCount(), 12u) << c.name;
    ASSERT_EQ(s.indices.size(), 36u) << c.name;
    const Vec3 middle = Vec3(c.toWorld * Vec4(center, 1));
    int facingUp = 0;
    for (std::size_t t = 0; t < 12; ++t) {
      const Vec3 n = TriangleNormal(s, t);
      // The box is convex and its middle lies inside, so an outward normal has a positive dot
      // product with the direction from the middle to any point of its face.
      EXPECT_GT(glm::dot(n, TriangleMiddle(s, t) - middle), 0) << c.name << " triangle " << t;
      if (glm::normalize(n).y > 0.99f) ++facingUp;
    }
    if (c.upright) {
      EXPECT_EQ(facingUp, 2) << c.name;
    }
  }
}

TEST(NavMeshSource, BoxCornersFollowThePlacement) {
  NavMeshSource s;
  const Mat4 toWorld = glm::scale(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)), Vec3(2, 1, 1));
  s.AddBox(toWorld, Vec3(1, 0, 0), Vec3(1, 2, 3), false);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& v : s.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Scale applies before the move: local x runs from 0.5 to 1.5, doubles to 1 to 3, then shifts by
  // 10 to 11 to 13.
  EXPECT_EQ(lo, Vec3(11, -1, -1.5f));
  EXPECT_EQ(hi, Vec3(13, 1, 1.5f));
  for (std::uint8_t w : s.walkable) EXPECT_EQ(w, 0);
  // Left without a flag, a triangle counts as walkable, unlike the box above.
  s.AddTriangle(Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0));
  EXPECT_EQ(s.TriangleCount(), 13u);
  EXPECT_EQ(s.walkable.back(), 1);
  s.Clear();
  EXPECT_EQ(s.TriangleCount(), 0u);
  EXPECT_TRUE(s.vertices.empty());
}

}  // namespace
