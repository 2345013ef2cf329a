// Material files and the procedural textures a level designer picks by name.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/Material.h"
#include "support/Testing.h"

using namespace platform;

// Both reads go into the same material, so the second also shows that a read replaces what was
// there: the first one's _Alpha must be gone for Transparent() to be false.
TEST(MaterialFile, ColourTextureAndNamedFloatsAreRead) {
  Material m;
  std::string error;
  ASSERT_TRUE(ReadMaterial("m.json", R"({"color": [0.5, 0.25, 1], "texture": "bricks",
      "secondColor": [0, 0, 1, 1], "floats": {"_Alpha": 0.5, "_Tiling": 3}})", m, error)) << error;
  // Three numbers are enough for a colour: the fourth component is filled in with 1.
  EXPECT_EQ(m.color, Vec4(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(m.texture, ProceduralTexture::Bricks);
  EXPECT_FLOAT_EQ(m.Float("_Tiling", 1), 3);
  EXPECT_FLOAT_EQ(m.Float("_Missing", 7), 7);
  EXPECT_FLOAT_EQ(m.Alpha(), 0.5f);
  EXPECT_TRUE(m.Transparent());
  ASSERT_TRUE(ReadMaterial("f.json", R"({"texture": "signs/shop.png"})", m, error));
  EXPECT_EQ(m.texture, ProceduralTexture::File);
  EXPECT_EQ(m.textureFile, "signs/shop.png");
  EXPECT_FALSE(m.Transparent());
}

TEST(MaterialFile, AnErrorNamesTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"color": [1, 0]})", "m.json: /color: expected an array of 3 or 4 numbers"},
      {R"({"color": [1, "x", 0]})", "m.json: /color/1: expected a number"},
      {R"({"colour": [1, 0, 0]})", "m.json: /colour: unknown field (expected color, secondColor, texture, floats)"},
      {R"({"floats": {"_Alpha": "half"}})", "m.json: /floats/_Alpha: expected a number"},
      {R"({"texture": "../../etc/passwd"})", "m.json: /texture: expected checker, bricks, asphalt, grass or a file name"},
      {R"([1, 2])", "m.json: /: expected an object"},
      {R"({"color": )", "m.json: not JSON"},
  };
  for (const Case& c : cases) {
    Material m;
    // A colour that none of the cases contains marks the material. The second case has a valid
    // number before the bad one, so it would show up a colour written piece by piece.
    m.color = Vec4(0.1f);
    std::string error;
    EXPECT_FALSE(ReadMaterial("m.json", c.text, m, error)) << c.text;
    // A result of 0 means that the message begins with the expected text; whatever follows it is
    // left free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(m.color, Vec4(0.1f)) << "a failed read leaves the material as it was";
  }
}

namespace {
// Reads the colour at u and v from 0 to 1, where v points up while the rows run down from the top.
// In a 256 pixel image (0.5, 0.1) is column 127 and row 229, so its bytes start at (229 * 256 +
// 127) * 4 = 235004. Values outside 0 to 1 would index the wrong pixel or leave the buffer.
Vec3 Pixel(const TextureImage& img, float u, float v) {
  const int x = static_cast<int>(u * static_cast<float>(img.width - 1));
  const int y = static_cast<int>((1 - v) * static_cast<float>(img.height - 1));
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
  return Vec3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]) / 255.0f;
}
}  // namespace

TEST(ProceduralTextures, EachShowsItsPatternInTheMaterialsTwoColours) {
  const Vec4 dark(0.2f, 0.2f, 0.2f, 1), light(1, 1, 0.8f, 1);
  const TextureImage asphalt = MakeProceduralTexture(ProceduralTexture::Asphalt, dark, light, 256);
  ASSERT_EQ(asphalt.rgba.size(), 256u * 256u * 4u);
  // The limits sit near the two colours, 1 for the line and 0.2 for the ground, without demanding
  // exact values.
  EXPECT_GT(Pixel(asphalt, 0.5f, 0.1f).x, 0.9f) << "a lane line down the middle";
  EXPECT_LT(Pixel(asphalt, 0.3f, 0.1f).x, 0.35f) << "asphalt beside it";
  EXPECT_LT(Pixel(asphalt, 0.5f, 0.4f).x, 0.35f) << "the line is dashed";
  const TextureImage bricks = MakeProceduralTexture(ProceduralTexture::Bricks, Vec4(0.7f, 0.3f, 0.2f, 1),
                                                    Vec4(0.2f, 0.4f, 0.8f, 1), 256);
  const Vec3 glass = Pixel(bricks, 0.4f, 0.4f), wall = Pixel(bricks, 0.1f, 0.5f);
  EXPECT_GT(glass.z, glass.x) << "a blue window";
  EXPECT_GT(wall.x, wall.z) << "red bricks around it";
  const TextureImage checker = MakeProceduralTexture(ProceduralTexture::Checker, dark, light, 64);
  // In 64 pixels these are columns 3, 11 and 18: the colour has changed by the second and is back
  // by the third.
  EXPECT_NE(Pixel(checker, 0.05f, 0.05f), Pixel(checker, 0.18f, 0.05f));
  EXPECT_EQ(Pixel(checker, 0.05f, 0.05f), Pixel(checker, 0.3f, 0.05f));
}

TEST(InlineMesh, AMeshFilterReadsTrianglesAndRefusesIndicesPastItsVertices) {
  testing_support::TestEngine t;
  t.Load(R"({"scene": "M", "objects": [{"name": "Tri", "components": [{"type": "MeshFilter", "fields":
      {"mesh": {"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "indices": [0, 1, 2]}}}]}]})");
  testing_support::TempDir dir;
  const std::string path = dir.Path() + "/M.json";
  // The temporary stream closes at the end of the statement, so the whole file is written before
  // CheckFile reads it.
  std::ofstream(path) << R"({"scene": "M", "objects": [{"name": "Tri", "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[0, 0, 0]], "indices": [0, 0, 3]}}}]}]})";
  std::string error;
  const bool ok = t.engine().Scenes().CheckFile(path, error);
  EXPECT_FALSE(ok);
  // With one vertex only index 0 is valid. The 3 stands at position 2 of the list, counted from
  // zero, and the message must give both numbers.
  EXPECT_NE(error.find("/indices/2"), std::string::npos) << error;
  EXPECT_NE(error.find("index 3 is past the 1 vertices"), std::string::npos) << error;
}
