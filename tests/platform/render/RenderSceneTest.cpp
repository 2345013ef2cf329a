// Gathering a frame: what the camera sees is batched by mesh and material,
// what it does not see is culled, and blended surfaces come last, far to near.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "support/Testing.h"

using namespace platform;

namespace {

// A camera at the origin looking along +z, and `objects` JSON after it.
std::string SceneWith(const std::string& objects) {
  return R"({"scene": "Render", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 0],
     "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]})" +
         (objects.empty() ? std::string() : ", " + objects) + "]}";
}

std::string Box(const std::string& name, Vec3 at, const std::string& material,
                const std::string& primitive = "Cube") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
         std::to_string(at.z) + R"(], "components": [{"type": "MeshFilter", "fields": {"primitive": ")" + primitive +
         R"("}}, {"type": "MeshRenderer", "fields": {"materials": [")" + material + R"("]}}]})";
}

struct Gathering : ::testing::Test {
  testing_support::TempDir content;
  std::unique_ptr<testing_support::TestEngine> t;
  std::unique_ptr<MaterialLibrary> materials;
  RenderFrame frame;

  void SetUp() override {
    std::filesystem::create_directories(content.Path() + "/materials");
    std::filesystem::create_directories(content.Path() + "/scenes");
    Write("Red", R"({"color": [1, 0, 0, 1]})");
    Write("Glass", R"({"color": [0.5, 0.7, 1, 1], "floats": {"_Alpha": 0.4}})");
    Write("Smoke", R"({"color": [0.5, 0.5, 0.5, 0.5]})");
    testing_support::EngineOptions options;
    options.contentDir = content.Path();
    t = std::make_unique<testing_support::TestEngine>(options);
    materials = std::make_unique<MaterialLibrary>(content.Path());
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(content.Path() + "/materials/" + name + ".json") << json;
  }
  void Gather(const std::string& objects) {
    t->Load(SceneWith(objects));
    t->Frames(1);
    RenderGatherer gatherer(*materials);
    gatherer.Gather(t->engine(), {}, frame);
  }
};

}  // namespace

TEST_F(Gathering, ATownOfRepeatedBoxesIsAFewInstancedBatches) {
  std::string objects;
  for (int i = 0; i < 300; ++i) {
    if (i) objects += ",";
    objects += Box("B" + std::to_string(i), Vec3(static_cast<float>(i % 20) * 3 - 30, 0, 10 + static_cast<float>(i / 20) * 3),
                   i % 3 == 0 ? "Red" : "Stone", i % 2 ? "Cube" : "Sphere");
  }
  Gather(objects);
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_EQ(frame.meshRenderers, 300);
  int drawn = 0;
  for (const DrawBatch& b : frame.batches) drawn += static_cast<int>(b.count);
  EXPECT_EQ(drawn + frame.culled, 300);
  EXPECT_GT(drawn, 100);
  // Two materials times two meshes.
  EXPECT_LE(frame.batches.size(), 4u);
  EXPECT_EQ(frame.instances.size(), static_cast<std::size_t>(drawn));
}

// Plain colours share a mesh's batch, each instance with its own colour; a
// textured material keeps a batch of its own; the shadow map draws every
// casting instance of a mesh at once, and a receiver-only material not at all.
TEST_F(Gathering, PlainColoursShareABatchAndTheShadowMapDrawsOneBatchAMesh) {
  Write("Checks", R"({"color": [1, 1, 1, 1], "texture": "checker", "secondColor": [0, 0, 0, 1]})");
  Write("Road", R"({"color": [0.2, 0.2, 0.2, 1], "floats": {"_CastShadows": 0}})");
  Write("Stone", R"({"color": [0.6, 0.6, 0.55, 1]})");
  std::string objects;
  const char* materialsOf[] = {"Red", "Stone", "Checks", "Road"};
  for (int i = 0; i < 8; ++i) {
    if (i) objects += ",";
    objects += Box("B" + std::to_string(i), Vec3(static_cast<float>(i) - 4, 0, 10), materialsOf[i % 4]);
  }
  objects += "," + Box("Ball", Vec3(0, 2, 10), "Red", "Sphere");
  Gather(objects);
  ASSERT_EQ(frame.instances.size(), 9u);
  ASSERT_EQ(frame.colors.size(), 9u);
  // Cubes: red and stone together, the checks apart, the road apart (it casts no shadow); the ball.
  EXPECT_EQ(frame.batches.size(), 4u);
  for (const DrawBatch& b : frame.batches)
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
      const Vec4 c = frame.colors[i];
      if (b.material->name == "Checks") EXPECT_EQ(c, Vec4(1)) << "a procedural texture carries its own colours";
      else if (b.castsShadows) EXPECT_TRUE(c == Vec4(1, 0, 0, 1) || c == materials->Get("Stone").color);
      else EXPECT_EQ(c, Vec4(0.2f, 0.2f, 0.2f, 1));
    }
  // Shadows: the six casting cubes in one call, the ball in another; the roads in none.
  ASSERT_EQ(frame.shadowCasters.size(), 2u);
  std::uint32_t cast = 0;
  for (const DrawBatch& b : frame.shadowCasters) cast += b.count;
  EXPECT_EQ(cast, 7u);
}

TEST_F(Gathering, WhatLiesBehindOrBesideTheCameraIsCulled) {
  Gather(Box("Ahead", Vec3(0, 0, 10), "Red") + "," + Box("Behind", Vec3(0, 0, -10), "Red") + "," +
         Box("FarLeft", Vec3(-100, 0, 10), "Red") + "," + Box("Beyond", Vec3(0, 0, 5000), "Red") + "," +
         Box("Edge", Vec3(5.9f, 0, 10), "Red"));  // its corner still pokes into view
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].count, 2u);
  EXPECT_EQ(frame.culled, 3);
}

TEST_F(Gathering, OpaqueBatchesComeNearFirstAndBlendedSurfacesFarFirstAfterThem) {
  Gather(Box("Near", Vec3(0, 0, 5), "Red") + "," + Box("Far", Vec3(0, 0, 50), "Red", "Sphere") + "," +
         Box("GlassNear", Vec3(1, 0, 8), "Glass") + "," + Box("SmokeFar", Vec3(-1, 0, 30), "Smoke") + "," +
         Box("GlassMid", Vec3(0, 1, 20), "Glass"));
  ASSERT_EQ(frame.batches.size(), 5u);
  EXPECT_FALSE(frame.batches[0].transparent);
  EXPECT_FALSE(frame.batches[1].transparent);
  EXPECT_LT(frame.batches[0].depth, frame.batches[1].depth);
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_TRUE(frame.batches[i].transparent);
    EXPECT_EQ(frame.batches[i].count, 1u);  // each blended surface alone, in order
  }
  EXPECT_GT(frame.batches[2].depth, frame.batches[3].depth);
  EXPECT_GT(frame.batches[3].depth, frame.batches[4].depth);
}

TEST_F(Gathering, AMaterialWithoutAFileIsDrawnGreyAndNamedInTheLog) {
  Gather(Box("Odd", Vec3(0, 0, 10), "NoSuchMaterial"));
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].material->color, materials->Default().color);
  EXPECT_TRUE(t->log().Contains(content.Path() + "/materials/NoSuchMaterial.json: no such material; drawn grey",
                                platform::LogLevel::Error));
}

// A line on the ground: points 3 then 4 metres apart, on a node turned to lie flat.
std::string GroundLine(const std::string& mode, const std::string& material = "Tinted") {
  return R"({"name": "PathLine", "rotation": [90, 0, 0], "components": [{"type": "LineRenderer", "fields": {
      "positions": [[0, 0, 5], [3, 0, 5], [3, 0, 9]], "startWidth": 0.5, "endWidth": 0.5,
      "alignment": "TransformZ", "textureMode": ")" + mode + R"(", "material": ")" + material + R"(",
      "colorGradient": {"colorKeys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [0, 0, 1, 0.5]}]}}}]})";
}

TEST_F(Gathering, ALineFacingItsNodesZLiesFlatTintedAndFadedByItsMaterialInOneBatch) {
  Write("Tinted", R"({"color": [1, 0.5, 0.25, 1], "floats": {"_Alpha": 0.4, "_Tiling": 2}})");
  Gather(GroundLine("Stretch"));
  ASSERT_EQ(frame.lineTriangles.size(), 12u);
  for (const LineVertex& v : frame.lineTriangles) EXPECT_NEAR(v.position.y, 0.0f, 1e-5f);
  // 0.5 wide across the first segment (along x), then across the second (along z).
  EXPECT_NEAR(glm::length(frame.lineTriangles[1].position - frame.lineTriangles[0].position), 0.5f, 1e-5f);
  EXPECT_NEAR(std::abs(frame.lineTriangles[1].position.z - frame.lineTriangles[0].position.z), 0.5f, 1e-5f);
  EXPECT_NEAR(std::abs(frame.lineTriangles[7].position.x - frame.lineTriangles[6].position.x), 0.5f, 1e-5f);
  // Gradient times tint: white at the start, half-way blue at the middle, alpha times "_Alpha".
  EXPECT_NEAR(frame.lineTriangles[0].color.x, 1.0f, 1e-5f);
  EXPECT_NEAR(frame.lineTriangles[0].color.y, 0.5f, 1e-5f);
  EXPECT_NEAR(frame.lineTriangles[0].color.w, 0.4f, 1e-5f);
  EXPECT_NEAR(frame.lineTriangles[2].color.x, 0.5f, 1e-5f);
  EXPECT_NEAR(frame.lineTriangles[2].color.w, 0.4f * 0.75f, 1e-5f);
  ASSERT_EQ(frame.lineBatches.size(), 1u);
  EXPECT_EQ(frame.lineBatches[0].first, 0u);
  EXPECT_EQ(frame.lineBatches[0].count, 12u);
  EXPECT_EQ(frame.lineBatches[0].material->name, "Tinted");
  // The material is the shared one: a change made to it shows on the next gather.
  materials->Get("Tinted").SetFloat("_Alpha", 0.1f);
  RenderGatherer(*materials).Gather(t->engine(), {}, frame);
  EXPECT_NEAR(frame.lineTriangles[0].color.w, 0.1f, 1e-5f);
}

TEST_F(Gathering, TheTextureModeSetsHowTheTextureRunsAlongTheLine) {
  Write("Tinted", R"({"color": [1, 1, 1, 1], "texture": "checker", "floats": {"_Tiling": 2}})");
  struct Case {
    const char* mode;
    float u[3];  // at the three points
  };
  for (const Case& c : {Case{"Stretch", {0, 3.0f / 7, 1}}, Case{"Tile", {0, 1.5f, 3.5f}},
                        Case{"DistributePerSegment", {0, 0.5f, 1}}, Case{"RepeatPerSegment", {0, 1, 2}}}) {
    SCOPED_TRACE(c.mode);
    Gather(GroundLine(c.mode));
    ASSERT_EQ(frame.lineTriangles.size(), 12u);
    EXPECT_NEAR(frame.lineTriangles[0].uv.x, c.u[0], 1e-5f);
    EXPECT_NEAR(frame.lineTriangles[2].uv.x, c.u[1], 1e-5f);
    EXPECT_NEAR(frame.lineTriangles[6].uv.x, c.u[1], 1e-5f);
    EXPECT_NEAR(frame.lineTriangles[8].uv.x, c.u[2], 1e-5f);
    EXPECT_EQ(frame.lineTriangles[0].uv.y, 0.0f);
    EXPECT_EQ(frame.lineTriangles[1].uv.y, 1.0f);
  }
}

TEST(RenderMatrices, TheViewMirrorsZSoTheCameraLooksDownGlsMinusZ) {
  CameraPose pose;
  pose.position = Vec3(1, 2, 3);
  const Mat4 view = ViewMatrix(pose);
  const Vec4 ahead = view * Vec4(1, 2, 13, 1);
  EXPECT_NEAR(ahead.z, -10.0f, 1e-5f);
  const Vec4 right = view * Vec4(2, 2, 3, 1);
  EXPECT_NEAR(right.x, 1.0f, 1e-5f);
  // A minimised window (no pixels) still gives a finite projection.
  const Mat4 p = ProjectionMatrix(60, 0.0f, 0.3f, 1000);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}
