// What a frame draws, gathered from the scene without changing it: the view
// and projection of the main camera, the mesh renderers that survive frustum
// culling grouped into instanced batches (opaque front to back, transparent
// back to front), the line renderers as ribbons, the particles as
// billboards, and the debug lines. The GL backend only submits this.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/camera/CameraPose.h"
#include "platform/math/Math.h"
#include "platform/physics/Mesh.h"

namespace platform {

class Engine;
class MaterialLibrary;
struct Material;

// The GL view of a camera pose: world (x right, y up, z forward) to GL eye
// space, whose z is mirrored (GL looks down -z).
Mat4 ViewMatrix(const CameraPose& pose);
Mat4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

struct MeshBounds {
  Vec3 center{0};
  float radius = 0;
};
MeshBounds BoundsOf(const Mesh& mesh);

// Six planes (x, y, z, w; inside when dot(xyz, p) + w >= 0) of a view-projection.
struct Frustum {
  Vec4 planes[6];
  static Frustum From(const Mat4& viewProjection);
  bool Sees(Vec3 center, float radius) const;
};

// Instances of one mesh drawn in one call. Opaque surfaces of plain colour
// share a batch whatever their material (each instance carries its colour);
// a textured material has batches of its own.
struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  const Material* material = nullptr;  // its texture and tiling (the first instance's material)
  std::uint32_t first = 0;  // into RenderFrame::instances
  std::uint32_t count = 0;
  bool transparent = false;
  bool castsShadows = true;
  // Drawing order: the nearest (opaque) or farthest (transparent) instance's
  // depth; for receiver-only ground, the highest instance's height, negated.
  float depth = 0;
};

struct LineVertex {
  Vec3 position;
  Vec4 color;
  Vec2 uv{0};  // u along the line, v across it
};

// Line triangles drawn with one material's texture; triangles outside every
// batch (debug lines) are plain colour.
struct LineBatch {
  const Material* material = nullptr;
  std::uint32_t first = 0;  // into RenderFrame::lineTriangles
  std::uint32_t count = 0;
};

struct ParticleInstance {
  Vec3 position;
  float size;
  Vec4 color;
};

struct RenderFrame {
  bool hasCamera = false;
  CameraPose camera;
  float nearClip = 0.3f, farClip = 1000;
  Mat4 view{1}, projection{1}, viewProjection{1};
  std::vector<Mat4> instances;
  std::vector<Vec4> colors;             // one an instance: its material's colour and alpha
  std::vector<DrawBatch> batches;       // opaque first, then transparent
  std::vector<DrawBatch> shadowCasters;  // the opaque instances that cast shadows, one batch a mesh
  std::vector<LineVertex> lineTriangles;  // three vertices a triangle, blended
  std::vector<LineBatch> lineBatches;     // in the order of lineTriangles
  std::vector<ParticleInstance> particles;
  int meshRenderers = 0;  // seen, before culling
  int culled = 0;
};

// Options of a gather.
struct GatherOptions {
  float aspect = 16.0f / 9.0f;
  float alpha = 1;  // between the last two physics states
  bool interpolate = true;
};

class RenderGatherer {
 public:
  explicit RenderGatherer(MaterialLibrary& materials) : materials_(materials) {}
  // Fills `out` (its buffers are reused from frame to frame).
  void Gather(Engine& engine, const GatherOptions& options, RenderFrame& out);
  // Extra world-space lines for this frame only (debug drawing), appended as ribbons.
  void AddLine(RenderFrame& frame, Vec3 a, Vec3 b, float width, Vec4 colorA, Vec4 colorB) const;
  // One ribbon segment whose sides lie along `side` (half the width each way).
  static void AddSegment(RenderFrame& frame, Vec3 a, Vec3 b, Vec3 sideA, Vec3 sideB, Vec4 colorA, Vec4 colorB,
                         float uA, float uB);

 private:
  struct Item {
    const Mesh* mesh;
    const Material* material;
    const Material* key;  // what batches it: null for a plain colour
    std::uint32_t instance;
    float depth;
    bool transparent;
    bool casts;
  };
  MaterialLibrary& materials_;
  std::vector<Item> items_;
  std::vector<Mat4> scratch_;
  std::unordered_map<const Mesh*, MeshBounds> bounds_;
  std::unordered_map<const Mesh*, std::shared_ptr<const Mesh>> keep_;
};

}  // namespace platform
