// What the renderer draws: a mesh filter holds a static mesh, a mesh renderer
// its materials, and a skinned mesh renderer a mesh deformed by bone nodes,
// whose current pose can be baked into a static mesh.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

class MeshFilter final : public Behaviour {
 public:
  std::shared_ptr<const Mesh> mesh;
  PrimitiveType primitive = PrimitiveType::None;
  // The mesh drawn: the one set, else the primitive's.
  std::shared_ptr<const Mesh> SharedMesh() const { return mesh ? mesh : PrimitiveMesh(primitive); }
};

class MeshRenderer final : public Behaviour {
 public:
  std::vector<std::string> materials;
};

// A mesh whose vertices follow up to four bones each, by weight.
struct SkinnedMesh {
  Mesh mesh;
  std::vector<std::array<int, 4>> boneIndices;   // per vertex
  std::vector<std::array<float, 4>> boneWeights;  // per vertex, summing to 1
};

class SkinnedMeshRenderer final : public Behaviour {
 public:
  std::shared_ptr<const SkinnedMesh> sharedMesh;
  std::vector<Ref<Transform>> bones;
  // Each bone's world-to-bone matrix at bind time, in the renderer's frame.
  std::vector<Mat4> bindposes;
  std::vector<std::string> materials;

  // The current pose, in this renderer's local space. Vertices of bones that
  // are gone (or missing) keep their bind position.
  void BakeMesh(Mesh& out) const;
};

}  // namespace platform
