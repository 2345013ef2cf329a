// Triangle geometry: what a mesh collider is made of, and what a collider's
// surface looks like to tools that need triangles (navigation building).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

// Three indices per triangle into `vertices`.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t TriangleCount() const { return indices.size() / 3; }
};

// The built-in shapes, each in its own unit frame: a 1x1x1 cube, a 10x10
// plane in x-z facing +y, a 1x1 quad in x-y facing -z, a cylinder and a
// capsule 2 high along y with radius 0.5, a sphere of radius 0.5, a cone 2
// high along y (apex up) on a base of radius 0.5.
enum class PrimitiveType { None, Cube, Plane, Quad, Cylinder, Sphere, Capsule, Cone };

// The shared, immutable mesh of a primitive (empty for None).
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type);

// Surfaces appended to `out` in the frame given by `toWorld`.
void AppendBox(Mesh& out, const Mat4& toWorld, Vec3 center, Vec3 size);
void AppendSphere(Mesh& out, const Mat4& toWorld, Vec3 center, float radius);
// A capsule whose total length along `axis` (0 x, 1 y, 2 z) is `height`.
void AppendCapsule(Mesh& out, const Mat4& toWorld, Vec3 center, float radius, float height, int axis);
void AppendMesh(Mesh& out, const Mat4& toWorld, const Mesh& mesh);

}  // namespace platform
