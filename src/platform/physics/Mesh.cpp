/*
 * Builds indexed triangle meshes for the primitive shapes and appends collider surfaces to a mesh
 * the caller owns. Round shapes are assembled from rings of vertices, joined by bands and closed
 * by fans, with no care for triangle direction; a last pass then turns the new triangles outward.
 * Vertices are transformed as they are added, so that pass needs its inner point in the same
 * frame. The append functions leave existing triangles alone, which lets several surfaces gather
 * in one mesh. Primitives are built once and shared.
 */
#include "platform/physics/Mesh.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {

constexpr int kSegments = 24;       // around the axis of round shapes
constexpr int kHemisphereRings = 8;  // from a pole to the equator

Vec3 Apply(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1.0f)); }

// Winds every new triangle so that cross(b - a, c - a) points away from
// `inside`; all the round shapes and the box are convex around their centre.
void WindOutward(Mesh& out, std::size_t firstIndex, Vec3 inside) {
  for (std::size_t i = firstIndex; i + 2 < out.indices.size(); i += 3) {
    const Vec3 a = out.vertices[out.indices[i]];
    const Vec3 b = out.vertices[out.indices[i + 1]];
    const Vec3 c = out.vertices[out.indices[i + 2]];
    const Vec3 n = glm::cross(b - a, c - a);
    // Compares the normal with the direction from the inner point to the triangle's centroid. As
    // the vertices are already transformed, this also corrects triangles turned over by a
    // mirroring matrix. A triangle without area gives 0 and stays as it is.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(out.indices[i + 1], out.indices[i + 2]);
  }
}

std::uint32_t Add(Mesh& out, Vec3 p) {
  out.vertices.push_back(p);
  return static_cast<std::uint32_t>(out.vertices.size() - 1);
}

void Tri(Mesh& out, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  out.indices.push_back(a);
  out.indices.push_back(b);
  out.indices.push_back(c);
}

// Ring of kSegments vertices around y at height y and radius r; returns the first index.
std::uint32_t Ring(Mesh& out, const Mat4& m, Vec3 center, float y, float r) {
  const std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
  for (int s = 0; s < kSegments; ++s) {
    // Steps of 15 degrees, from 0 to 345. The first vertex is not repeated at the end, so Band and
    // Fan must wrap round to it.
    const float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
    Add(out, Apply(m, center + Vec3(r * std::cos(phi), y, r * std::sin(phi))));
  }
  return first;
}

void Band(Mesh& out, std::uint32_t ringA, std::uint32_t ringB) {
  for (std::uint32_t s = 0; s < kSegments; ++s) {
    // The last segment, s = 23, joins back to vertex 0. Both rings must come from Ring, so that
    // equal offsets lie at the same angle.
    const std::uint32_t n = (s + 1) % kSegments;
    Tri(out, ringA + s, ringB + s, ringB + n);
    Tri(out, ringA + s, ringB + n, ringA + n);
  }
}

void Fan(Mesh& out, std::uint32_t pole, std::uint32_t ring) {
  for (std::uint32_t s = 0; s < kSegments; ++s) Tri(out, pole, ring + s, ring + (s + 1) % kSegments);
}

// A capsule along local y: hemispheres of radius r whose centres lie at +-halfLength.
void CapsuleY(Mesh& out, const Mat4& m, Vec3 center, float r, float halfLength) {
  const std::size_t firstIndex = out.indices.size();
  const std::uint32_t top = Add(out, Apply(m, center + Vec3(0, halfLength + r, 0)));
  std::uint32_t previous = 0;
  bool havePrevious = false;
  for (int j = 1; j <= kHemisphereRings; ++j) {
    // Runs from 78.75 degrees at j = 1 down to 0 at the equator. The pole itself is the single
    // vertex `top`, since a ring there would have radius 0.
    const float theta = 0.5f * kPi * (1.0f - static_cast<float>(j) / kHemisphereRings);
    const std::uint32_t ring = Ring(out, m, center, halfLength + r * std::sin(theta), r * std::cos(theta));
    if (havePrevious) Band(out, previous, ring);
    else Fan(out, top, ring);
    previous = ring;
    havePrevious = true;
  }
  // With a straight side, j = 0 adds a second equator at -halfLength, and the band to it forms the
  // side. For a sphere both equators would coincide and leave a band without area, so it starts at
  // 1. The loop stops before the pole, which `bottom` supplies.
  for (int j = halfLength > 0 ? 0 : 1; j < kHemisphereRings; ++j) {
    const float theta = -0.5f * kPi * static_cast<float>(j) / kHemisphereRings;
    const std::uint32_t ring = Ring(out, m, center, -halfLength + r * std::sin(theta), r * std::cos(theta));
    Band(out, previous, ring);
    previous = ring;
  }
  const std::uint32_t bottom = Add(out, Apply(m, center - Vec3(0, halfLength + r, 0)));
  Fan(out, bottom, previous);
  WindOutward(out, firstIndex, Apply(m, center));
}

// Turns local y onto the wanted axis.
Mat4 AxisFrame(int axis) {
  // This takes +y to +x, and the next case takes +y to +z. Any other axis value leaves the capsule
  // along y.
  if (axis == 0) return glm::mat4_cast(AngleAxis(-90.0f, Vec3(0, 0, 1)));
  if (axis == 2) return glm::mat4_cast(AngleAxis(90.0f, Vec3(1, 0, 0)));
  return Mat4(1.0f);
}

Mesh MakePrimitive(PrimitiveType type) {
  Mesh m;
  const Mat4 id(1.0f);
  switch (type) {
    case PrimitiveType::None:
      break;
    case PrimitiveType::Cube:
      AppendBox(m, id, Vec3(0), Vec3(1));
      break;
    case PrimitiveType::Plane: {
      constexpr int kCells = 10;
      for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
          m.vertices.emplace_back(static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f);
      for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
          // Rows hold 11 vertices, so `up` is the neighbour one step along z: the cell x = 2, z =
          // 1 has a = 13 and up = 24.
          const auto a = static_cast<std::uint32_t>(z * (kCells + 1) + x);
          const auto up = a + kCells + 1;
          // cross(b - a, c - a) = +y for both halves of the cell.
          Tri(m, a, up, a + 1);
          Tri(m, a + 1, up, up + 1);
        }
      break;
    }
    case PrimitiveType::Quad:
      m.vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
      // cross(b - a, c - a) = -z: the quad faces a viewer looking along +z.
      m.indices = {0, 1, 2, 2, 1, 3};
      break;
    case PrimitiveType::Cylinder: {
      const std::uint32_t top = Add(m, Vec3(0, 1, 0));
      const std::uint32_t topRing = Ring(m, id, Vec3(0), 1.0f, 0.5f);
      const std::uint32_t bottomRing = Ring(m, id, Vec3(0), -1.0f, 0.5f);
      const std::uint32_t bottom = Add(m, Vec3(0, -1, 0));
      // The caps reuse the side's ring vertices, so the cylinder has 50 vertices and no separate
      // rim for each cap.
      Fan(m, top, topRing);
      Band(m, topRing, bottomRing);
      Fan(m, bottom, bottomRing);
      WindOutward(m, 0, Vec3(0));
      break;
    }
    case PrimitiveType::Sphere:
      CapsuleY(m, id, Vec3(0), 0.5f, 0.0f);
      break;
    case PrimitiveType::Capsule:
      CapsuleY(m, id, Vec3(0), 0.5f, 0.5f);
      break;
    case PrimitiveType::Cone: {
      const std::uint32_t apex = Add(m, Vec3(0, 1, 0));
      const std::uint32_t ring = Ring(m, id, Vec3(0), -1.0f, 0.5f);
      const std::uint32_t bottom = Add(m, Vec3(0, -1, 0));
      Fan(m, apex, ring);
      Fan(m, bottom, ring);
      // The origin lies halfway between apex and base, strictly inside the cone, as the winding
      // test needs.
      WindOutward(m, 0, Vec3(0));
      break;
    }
  }
  return m;
}

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type) {
  // Filled on the first call, which the language makes safe across threads. The 8 here and in the
  // loop must match the number of PrimitiveType values, as the enum value is the index.
  static const std::array<std::shared_ptr<const Mesh>, 8> kMeshes = [] {
    std::array<std::shared_ptr<const Mesh>, 8> all;
    for (int i = 0; i < 8; ++i) all[static_cast<std::size_t>(i)] = std::make_shared<const Mesh>(MakePrimitive(static_cast<PrimitiveType>(i)));
    return all;
  }();
  const auto i = static_cast<std::size_t>(type);
  // A value outside the enum gets the empty mesh of None; a negative one becomes a huge index and
  // ends up here too.
  return i < kMeshes.size() ? kMeshes[i] : kMeshes[0];
}

void AppendBox(Mesh& out, const Mat4& toWorld, Vec3 center, Vec3 size) {
  const std::size_t firstIndex = out.indices.size();
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  const Vec3 h = size * 0.5f;
  // The bits of i choose the signs: i = 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    Add(out, Apply(toWorld, center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z)));
  // Two triangles per face; corner bits are x = 1, y = 2, z = 4.
  static constexpr std::uint32_t kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  // Each face lists its corners in order around the edge, so the split along f[0] to f[2] covers
  // it without overlap. The direction around the face does not matter, because WindOutward settles
  // it.
  for (const auto& f : kFaces) {
    Tri(out, base + f[0], base + f[1], base + f[2]);
    Tri(out, base + f[0], base + f[2], base + f[3]);
  }
  WindOutward(out, firstIndex, Apply(toWorld, center));
}

void AppendSphere(Mesh& out, const Mat4& toWorld, Vec3 center, float radius) {
  CapsuleY(out, toWorld, center, radius, 0.0f);
}

void AppendCapsule(Mesh& out, const Mat4& toWorld, Vec3 center, float radius, float height, int axis) {
  // `height` includes both caps: height 2 with radius 0.5 leaves 0.5. Height 0.8 would give -0.1,
  // so it is clamped to 0 and the result is a sphere of the full radius.
  const float halfLength = std::max(0.0f, height * 0.5f - radius);
  // The capsule is built along y about the origin, then turned onto its axis and moved to its centre.
  const Mat4 frame = toWorld * glm::translate(Mat4(1.0f), center) * AxisFrame(axis);
  CapsuleY(out, frame, Vec3(0), radius, halfLength);
}

void AppendMesh(Mesh& out, const Mat4& toWorld, const Mesh& mesh) {
  // Taken before any vertex is added, to shift the indices: with 10 vertices already in `out`,
  // index 2 becomes 12. The winding is kept as given, since an arbitrary mesh need not be convex
  // or closed. `mesh` must not be `out` itself, because growing a vector breaks the loop over it.
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  for (const Vec3& v : mesh.vertices) out.vertices.push_back(Apply(toWorld, v));
  for (std::uint32_t i : mesh.indices) out.indices.push_back(base + i);
}

}  // namespace platform
