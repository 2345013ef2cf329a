// Primitive meshes and colliders' world triangles.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/Mesh.h"

using namespace platform;
using physics_test::PhysicsScene;

namespace {

// Signed volume (positive when every triangle faces outward) and bounds.
struct Measure {
  float volume = 0;
  float area = 0;
  // Start inverted, so that the first vertex replaces both. A mesh without vertices keeps these
  // values.
  Vec3 lo{1e9f}, hi{-1e9f};
  // Sum of the triangles' normals, each as long as its triangle's area. It is zero for a closed
  // surface and equals the full area for a flat one facing one way.
  Vec3 normalSum{0};
};

Measure Measured(const Mesh& m) {
  Measure r;
  for (const Vec3& v : m.vertices) {
    r.lo = glm::min(r.lo, v);
    r.hi = glm::max(r.hi, v);
  }
  // Testing i + 2 skips an incomplete triangle at the end of the index list.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
    const Vec3 n = glm::cross(b - a, c - a);
    // Signed volume of the tetrahedron from the origin to this triangle. Parts outside the solid
    // cancel, so the sum is the enclosed volume wherever the origin lies.
    r.volume += glm::dot(a, glm::cross(b - a, c - a)) / 6.0f;
    r.area += 0.5f * Magnitude(n);
    r.normalSum += n * 0.5f;
  }
  return r;
}

struct PrimitiveCase {
  PrimitiveType type;
  float volume;  // of the ideal solid; 0 for the flat ones
  Vec3 extent;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreTheDocumentedSizeAndFaceOutward) {
  const auto mesh = PrimitiveMesh(GetParam().type);
  ASSERT_TRUE(mesh);
  ASSERT_GT(mesh->TriangleCount(), 0u);
  // Must come before Measured, which uses the indices without checking them.
  for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
  const Measure m = Measured(*mesh);
  EXPECT_NEAR((m.hi - m.lo).x, GetParam().extent.x, 1e-4f);
  EXPECT_NEAR((m.hi - m.lo).y, GetParam().extent.y, 1e-4f);
  EXPECT_NEAR((m.hi - m.lo).z, GetParam().extent.z, 1e-4f);
  if (GetParam().volume > 0) {
    // Closed: the outward areas cancel; tessellation loses a little volume.
    EXPECT_LT(Magnitude(m.normalSum), 1e-3f);
    // Flat facets cut inside a curved surface. The sphere's ideal volume is 0.5236, so anything
    // above about 0.508 is accepted.
    EXPECT_GT(m.volume, 0.97f * GetParam().volume);
    EXPECT_LE(m.volume, GetParam().volume * 1.0001f);
  }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, 1.0f, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, 4.0f / 3.0f * kPi * 0.125f, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, kPi * 0.25f * 2.0f, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule,
                                                         kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, 0, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, 0, {1, 1, 0}}));

TEST(FlatPrimitives, FaceTheirDocumentedWay) {
  const Measure plane = Measured(*PrimitiveMesh(PrimitiveType::Plane));
  // The sum reaches the area of 10 by 10 only if no triangle is flipped, as a flipped one would
  // subtract.
  EXPECT_NEAR(plane.normalSum.y, 100.0f, 1e-3f);
  EXPECT_NEAR(plane.area, 100.0f, 1e-3f);
  const Measure quad = Measured(*PrimitiveMesh(PrimitiveType::Quad));
  EXPECT_NEAR(quad.normalSum.z, -1.0f, 1e-5f);
  EXPECT_TRUE(PrimitiveMesh(PrimitiveType::None)->vertices.empty());
}

TEST_F(PhysicsScene, WorldTrianglesFollowTheCollidersPlacementScaleAndAxis) {
  GameObject& crate = Make("Crate", Vec3(10, 0, 0));
  crate.Node().SetLocalScale(Vec3(2, 1, 1));
  crate.Node().SetRotation(Euler(0, 90, 0));
  auto& box = AddBox(crate, Vec3(1, 2, 3));
  box.SetCenter(Vec3(0, 1, 0));
  Mesh out;
  box.AppendWorldTriangles(out);
  // Two triangles for each of the six faces.
  EXPECT_EQ(out.TriangleCount(), 12u);
  Measure m = Measured(out);
  // Turned a quarter about y: the node's x (2 wide after scale) lies along world -z.
  EXPECT_NEAR(m.hi.x - m.lo.x, 3.0f, 1e-4f);
  // The box is 1 x 2 x 3 and the scale doubles x, giving 2 x 2 x 3 and a volume of 12. The quarter
  // turn then swaps the x and z extents.
  EXPECT_NEAR(m.hi.z - m.lo.z, 2.0f, 1e-4f);
  EXPECT_NEAR(m.lo.y, 0.0f, 1e-4f);
  EXPECT_NEAR(m.hi.y, 2.0f, 1e-4f);
  EXPECT_NEAR(m.volume, 12.0f, 1e-3f);

  GameObject& pipe = Make("Pipe", Vec3(0, 5, 0));
  auto& capsule = pipe.AddComponent<CapsuleCollider>();
  // Direction 0 lays the capsule along x. The height of 4 includes the round ends, so it reaches
  // from -2 to 2.
  capsule.SetDirection(0);
  capsule.SetHeight(4);
  capsule.SetRadius(0.5f);
  Mesh tube;
  capsule.AppendWorldTriangles(tube);
  m = Measured(tube);
  EXPECT_NEAR(m.lo.x, -2.0f, 1e-4f);
  EXPECT_NEAR(m.hi.x, 2.0f, 1e-4f);
  EXPECT_NEAR(m.hi.y - m.lo.y, 1.0f, 1e-4f);
  EXPECT_GT(m.volume, 0);
}

}  // namespace
