/*
 * Ties the render components, their enums and the gradient records to named fields, so that the
 * registry can fill them from content. The Codec specialisation teaches the same field reading to
 * take a mesh written inline as JSON, which is how the mesh field of MeshFilter gets its value. It
 * stands before RegisterRenderTypes because a specialisation must be declared before the first use
 * that would instantiate it.
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/Fields.h"
#include "platform/content/Registry.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

// An inline triangle mesh: {"vertices": [[x, y, z], ...], "indices": [a, b, c, ...]}.
template <>
struct Codec<std::shared_ptr<const Mesh>> {
  // Builds into a fresh mesh and hands it to out as the last step, once the checks have run. ptr
  // is the path of the value inside the document; the messages extend it to name the exact spot.
  static void Read(std::shared_ptr<const Mesh>& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_object() || !j.contains("vertices") || !j.contains("indices"))
      ctx.Fail(ptr, "expected a mesh: an object with \"vertices\" and \"indices\"");
    // An unknown key is an error, so a misspelt field does not pass silently.
    for (const auto& [key, value] : j.items())
      if (key != "vertices" && key != "indices") ctx.Fail(ptr + "/" + key, "unknown field (expected vertices, indices)");
    auto mesh = std::make_shared<Mesh>();
    ReadValue(mesh->vertices, j["vertices"], ctx, ptr + "/vertices");
    ReadValue(mesh->indices, j["indices"], ctx, ptr + "/indices");
    if (mesh->indices.size() % 3 != 0) ctx.Fail(ptr + "/indices", "expected three indices a triangle");
    // The GL backend indexes the vertices by these numbers without checking again, so a bad one
    // has to be caught here. With 4 vertices, 3 is the last valid index and 4 is reported.
    for (std::size_t i = 0; i < mesh->indices.size(); ++i)
      if (mesh->indices[i] >= mesh->vertices.size())
        ctx.Fail(ptr + "/indices/" + std::to_string(i), "index " + std::to_string(mesh->indices[i]) + " is past the " +
                                                           std::to_string(mesh->vertices.size()) + " vertices");
    out = std::move(mesh);
  }
};

void RegisterRenderTypes(Registry& registry) {
  registry.Component<MeshFilter>("MeshFilter")
      .Field("primitive", &MeshFilter::primitive)
      .Field("mesh", &MeshFilter::mesh);
  registry.Component<MeshRenderer>("MeshRenderer").Field("materials", &MeshRenderer::materials);
  // sharedMesh and bindposes are not registered as fields here, unlike the bones and materials.
  registry.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("materials", &SkinnedMeshRenderer::materials);
  registry.Enum<LineTextureMode>("LineTextureMode", {{"Stretch", LineTextureMode::Stretch},
                                                      {"Tile", LineTextureMode::Tile},
                                                      {"DistributePerSegment", LineTextureMode::DistributePerSegment},
                                                      {"RepeatPerSegment", LineTextureMode::RepeatPerSegment}});
  registry.Enum<LineAlignment>("LineAlignment",
                               {{"View", LineAlignment::View}, {"TransformZ", LineAlignment::TransformZ}});
  registry.Record<GradientColorKey>("GradientColorKey")
      .Field("time", &GradientColorKey::time)
      .Field("color", &GradientColorKey::color);
  registry.Record<Gradient>("Gradient").Field("colorKeys", &Gradient::colorKeys);
  registry.Component<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("colorGradient", &LineRenderer::colorGradient)
      .Field("material", &LineRenderer::material)
      .Field("textureMode", &LineRenderer::textureMode)
      .Field("alignment", &LineRenderer::alignment)
      .Field("receiveShadows", &LineRenderer::receiveShadows)
      .Field("castShadows", &LineRenderer::castShadows);
}

}  // namespace platform
