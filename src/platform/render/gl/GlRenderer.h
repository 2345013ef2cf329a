// The OpenGL 3.3 backend: submits a gathered RenderFrame. One directional
// sun with a shadow map (3x3 PCF), hemisphere ambient, distance fog and a
// sky gradient; one instanced draw call per batch (one per mesh for the
// shadow map), back faces of closed shapes culled; lines and particles
// blended after the opaque surfaces. GPU copies of meshes and textures are
// made on first sight and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/RenderScene.h"

namespace platform {

struct Material;

struct Lighting {
  Vec3 sunDirection = glm::normalize(Vec3(-0.45f, -0.8f, 0.35f));  // the way the light travels
  Vec3 sunColor{1.0f, 0.95f, 0.85f};
  Vec3 skyColor{0.55f, 0.65f, 0.8f};     // ambient from above
  Vec3 groundColor{0.3f, 0.28f, 0.25f};  // ambient from below
  Vec3 zenith{0.28f, 0.5f, 0.85f};
  Vec3 horizon{0.75f, 0.85f, 0.95f};
  float fogDensity = 0.006f;  // per metre
  float shadowRange = 45;     // metres around the view covered by the shadow map
};

struct RenderStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;
  int batches = 0;
  int instances = 0;
};

class GlRenderer {
 public:
  // Needs a current GL 3.3 context; false with `error` when a shader fails.
  bool Init(const std::string& contentDir, std::string& error);
  ~GlRenderer();

  void Render(const RenderFrame& frame, int pixelWidth, int pixelHeight);
  const RenderStats& Stats() const { return stats_; }
  Lighting& GetLighting() { return lighting_; }
  // Drops every GPU texture, so edited materials and textures are read again.
  void ForgetTextures();

 private:
  struct GpuMesh {
    std::shared_ptr<const Mesh> keep;
    unsigned vao = 0, vbo = 0;
    int vertices = 0;
    bool closed = false;  // a closed primitive, whose back faces never show
  };
  struct Program {
    unsigned id = 0;
    int viewProj = -1, lightViewProj = -1, hasTexture = -1, tiling = -1, texture = -1, shadow = -1,
        sunDir = -1, sunColor = -1, skyColor = -1, groundColor = -1, fogColor = -1, fogDensity = -1, camera = -1,
        invViewProj = -1, zenith = -1, horizon = -1, right = -1, up = -1;
  };
  GpuMesh& MeshFor(const DrawBatch& batch);
  unsigned TextureFor(const Material& material);
  void DrawBatches(const std::vector<DrawBatch>& batches, bool shadowPass, bool transparent);
  bool Compile(Program& p, const char* vs, const char* fs, std::string& error);

  std::string contentDir_;
  Lighting lighting_;
  RenderStats stats_;
  Program lit_, depth_, sky_, lines_, particles_;
  unsigned instanceVbo_ = 0, colorVbo_ = 0;
  std::size_t instanceCapacity_ = 0, colorCapacity_ = 0;
  unsigned skyVao_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0;
  std::size_t lineCapacity_ = 0;
  unsigned particleVao_ = 0, particleVbo_ = 0, quadVbo_ = 0;
  std::size_t particleCapacity_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 2048;
  Mat4 lightViewProj_{1};
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Material*, unsigned> textures_;
};

}  // namespace platform
