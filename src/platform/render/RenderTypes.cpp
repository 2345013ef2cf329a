#include "platform/render/RenderTypes.h"

#include "platform/content/Registry.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

void RegisterRenderTypes(Registry& registry) {
  registry.Component<MeshFilter>("MeshFilter").Field("primitive", &MeshFilter::primitive);
  registry.Component<MeshRenderer>("MeshRenderer").Field("materials", &MeshRenderer::materials);
  registry.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("materials", &SkinnedMeshRenderer::materials);
}

}  // namespace platform
