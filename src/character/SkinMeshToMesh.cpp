/*
 * Bakes the skinned mesh's current pose into a mesh of its own and shows it on a new object at
 * this node's place. skinmesh must be set before Convert runs.
 */
#include "character/SkinMeshToMesh.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace character {

void SkinMeshToMesh::Convert() {
  platform::SkinnedMeshRenderer& source = *skinmesh;
  auto baked = std::make_shared<platform::Mesh>();
  source.BakeMesh(*baked);
  platform::GameObject& copy = platform::CreateObject("SkinMeshToMesh");
  copy.Node().SetPositionAndRotation(Node().Position(), Node().Rotation());
  mesh = &copy.AddComponent<platform::MeshRenderer>();
  meshfilter = &copy.AddComponent<platform::MeshFilter>();
  meshfilter->mesh = std::move(baked);
  mesh->materials = source.materials;
  // Comes last, because no member may be touched after it.
  platform::DestroyImmediate(*this);
}

}  // namespace character
