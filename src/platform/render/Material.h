// How a surface looks: a base colour, an optional texture (a PNG from
// content/textures/ or one of the procedural ones) and named float
// properties. "_Alpha" below 1 (or a base colour alpha below 1) draws the
// surface blended, after everything opaque.
//
// content/materials/NAME.json:
//   { "color": [0.8, 0.3, 0.2, 1],
//     "texture": "bricks",                 // procedural: checker, bricks, asphalt, grass;
//                                           // anything else: content/textures/NAME.png
//     "secondColor": [0.9, 0.85, 0.6, 1],  // the texture's second colour (windows, lines, squares)
//     "floats": { "_Alpha": 1, "_Tiling": 4 } }  // _Tiling: metres per texture repeat
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

enum class ProceduralTexture { None, Checker, Bricks, Asphalt, Grass, File };

struct Material {
  std::string name;
  Vec4 color{1};
  Vec4 secondColor{1};
  ProceduralTexture texture = ProceduralTexture::None;
  std::string textureFile;  // for File: a path below content/textures/
  std::vector<std::pair<std::string, float>> floats;

  // A named float, or `fallback` when the material has none.
  float Float(std::string_view property, float fallback) const;
  // Sets a named float (adding it when the material has none): every surface
  // drawn with this material shows the change.
  void SetFloat(std::string_view property, float value);
  // The colour alpha times "_Alpha".
  float Alpha() const { return color.w * Float("_Alpha", 1.0f); }
  bool Transparent() const { return Alpha() < 1.0f; }
  // "_CastShadows" 0 keeps a surface out of the shadow map: ground, roads and
  // other flat things that only receive shadows, and would cost the most to draw there.
  bool CastsShadows() const { return Float("_CastShadows", 1.0f) > 0.5f; }
};

// Reads a material file; false with `error` naming the file and the JSON pointer.
bool ReadMaterial(const std::string& path, std::string_view text, Material& out, std::string& error);

// RGBA pixels, top row first.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The pixels of a procedural texture in the material's two colours: a
// checker, a brick wall with a window (one storey of a building per repeat),
// asphalt with a dashed lane line along its middle, or grass.
TextureImage MakeProceduralTexture(ProceduralTexture kind, Vec4 color, Vec4 secondColor, int size = 256);

// The materials of a content folder, read once each on first use. A name
// with no file, or a file that fails to read, gives a plain grey material
// and one logged error.
class MaterialLibrary {
 public:
  explicit MaterialLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  // The one shared material of that name: a change to it shows on every
  // surface that names it.
  Material& Get(std::string_view name);
  // The material of surfaces that name none.
  const Material& Default() const { return default_; }
  // Reads every file again (the content was edited); false with the first error.
  bool Reload(std::string& error);
  const std::string& ContentDir() const { return contentDir_; }

 private:
  std::string contentDir_;
  Material default_{"Default", Vec4(0.7f, 0.7f, 0.7f, 1)};
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

// The running engine's materials, read from its content folder: the ones the
// window draws with, so a change made by game code (a fading "_Alpha") shows.
MaterialLibrary& Materials();

}  // namespace platform
