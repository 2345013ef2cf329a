/*
 * Bakes a skinned mesh in its bones' present pose into a plain mesh in the renderer's own space,
 * by building one matrix per bone and then blending up to four of them per vertex. Without a
 * shared mesh the output is left empty.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/GameObject.h"

namespace platform {

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  out.vertices.clear();
  out.indices.clear();
  if (!sharedMesh) return;
  const SkinnedMesh& skin = *sharedMesh;
  out.indices = skin.mesh.indices;
  out.vertices.resize(skin.mesh.vertices.size());
  const Mat4 worldToLocal = Node().WorldToLocal();
  // One skinning matrix per bone: bind space to the renderer's space now.
  std::vector<Mat4> skinning(bones.size(), Mat4(1.0f));
  std::vector<bool> live(bones.size(), false);
  for (std::size_t b = 0; b < bones.size(); ++b) {
    const Transform* bone = bones[b].Get();
    // Such a bone stays not live, and its weights are skipped below.
    if (!bone || b >= bindposes.size()) continue;
    skinning[b] = worldToLocal * bone->LocalToWorld() * bindposes[b];
    live[b] = true;
  }
  for (std::size_t v = 0; v < skin.mesh.vertices.size(); ++v) {
    const Vec4 p(skin.mesh.vertices[v], 1.0f);
    Vec4 sum(0.0f);
    float weight = 0;
    if (v < skin.boneIndices.size() && v < skin.boneWeights.size()) {
      for (int k = 0; k < 4; ++k) {
        const int b = skin.boneIndices[v][static_cast<std::size_t>(k)];
        const float w = skin.boneWeights[v][static_cast<std::size_t>(k)];
        if (w <= 0 || b < 0 || static_cast<std::size_t>(b) >= bones.size() || !live[static_cast<std::size_t>(b)]) continue;
        sum += w * (skinning[static_cast<std::size_t>(b)] * p);
        weight += w;
      }
    }
    // Dividing by the weight actually used makes up for skipped bones: 0.5 and 0.25 are divided by
    // 0.75. With none usable, the vertex keeps its bind position.
    out.vertices[v] = weight > 0 ? Vec3(sum) / weight : skin.mesh.vertices[v];
  }
}

}  // namespace platform
