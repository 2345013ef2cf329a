/*
 * Reads material files, paints the procedural textures pixel by pixel and keeps loaded materials
 * by name. MaterialLibrary::Get loads a file on the first request for its name, through ReadFile
 * and ReadMaterial, and stores a copy of the default look when that fails. Reload reads the stored
 * names again and assigns into the existing objects, so references handed out by Get stay valid
 * for the library's life.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

namespace platform {

float Material::Float(std::string_view property, float fallback) const {
  for (const auto& [key, value] : floats)
    if (key == property) return value;
  return fallback;
}

// Changes the entry that Float would find, the first one of that name; an unknown name goes to the
// end of the list.
void Material::SetFloat(std::string_view property, float value) {
  for (auto& [key, v] : floats)
    if (key == property) {
      v = value;
      return;
    }
  floats.emplace_back(std::string(property), value);
}

namespace {

using Json = nlohmann::json;

// Thrown by the field checks and turned into the error text at the end of ReadMaterial. The
// pointer is a JSON pointer, empty for the whole document.
struct Fail {
  std::string pointer, message;
};

Vec4 ReadColor(const Json& j, const std::string& ptr) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw Fail{ptr, "expected an array of 3 or 4 numbers"};
  // Starting from ones leaves alpha at 1 when the array has three numbers.
  Vec4 c(1);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw Fail{ptr + "/" + std::to_string(i), "expected a number"};
    c[static_cast<int>(i)] = j[i].get<float>();
  }
  return c;
}

}  // namespace

bool ReadMaterial(const std::string& path, std::string_view text, Material& out, std::string& error) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const std::exception& e) {
    error = path + ": not JSON: " + e.what();
    return false;
  }
  try {
    if (!j.is_object()) throw Fail{"", "expected an object"};
    // Fields collect in a local material, so a failure halfway leaves `out` untouched, and fields
    // absent from the file get their defaults rather than old values. The name is carried over
    // because the file has no field for it.
    Material m;
    m.name = out.name;
    for (const auto& [key, value] : j.items()) {
      const std::string ptr = "/" + key;
      if (key == "color") m.color = ReadColor(value, ptr);
      else if (key == "secondColor") m.secondColor = ReadColor(value, ptr);
      else if (key == "texture") {
        if (!value.is_string()) throw Fail{ptr, "expected a texture name"};
        const std::string t = value.get<std::string>();
        // The four procedural names are matched first; other text is taken as a file name. It is
        // refused when empty, starting with a slash or containing ".." anywhere, so "wall..old"
        // fails too.
        if (t == "checker") m.texture = ProceduralTexture::Checker;
        else if (t == "bricks") m.texture = ProceduralTexture::Bricks;
        else if (t == "asphalt") m.texture = ProceduralTexture::Asphalt;
        else if (t == "grass") m.texture = ProceduralTexture::Grass;
        else if (t.empty() || t.find("..") != std::string::npos || t.front() == '/')
          throw Fail{ptr, "expected checker, bricks, asphalt, grass or a file name under content/textures/"};
        else {
          m.texture = ProceduralTexture::File;
          m.textureFile = t;
        }
      } else if (key == "floats") {
        if (!value.is_object()) throw Fail{ptr, "expected an object of named numbers"};
        for (const auto& [name, number] : value.items()) {
          if (!number.is_number()) throw Fail{ptr + "/" + name, "expected a number"};
          m.floats.emplace_back(name, number.get<float>());
        }
      } else {
        // An unknown key fails the whole file, so a misspelt field is reported instead of silently
        // ignored.
        throw Fail{ptr, "unknown field (expected color, secondColor, texture, floats)"};
      }
    }
    out = std::move(m);
    return true;
  } catch (const Fail& f) {
    error = path + ": " + (f.pointer.empty() ? "/" : f.pointer) + ": " + f.message;
    return false;
  }
}

// ---- Procedural textures -----------------------------------------------------

namespace {

// The low 16 bits divided by 65535 give 0 to 1, both ends included. Unsigned arithmetic lets the
// products wrap, where signed ones would overflow.
float Noise(int x, int y) {
  return static_cast<float>(HashBits(static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U) &
                            0xffff) / 65535.0f;
}

void Put(TextureImage& img, int x, int y, Vec3 c) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Clamping first matters
  // because shading can lift a colour above 1.
  for (int k = 0; k < 3; ++k) img.rgba[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(Clamp01(c[k]) * 255.0f + 0.5f);
  img.rgba[i + 3] = 255;
}

}  // namespace

TextureImage MakeProceduralTexture(ProceduralTexture kind, Vec4 color, Vec4 secondColor, int size) {
  TextureImage img;
  img.width = img.height = size;
  img.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
  // The alpha of both colours is dropped here; Put writes every pixel opaque.
  const Vec3 a(color), b(secondColor);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps u strictly between 0 and 1: size 4 gives 0.125, 0.375,
      // 0.625 and 0.875.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      // v runs up the surface: the texture's top row is the top of a wall.
      const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      Vec3 c(1);
      switch (kind) {
        case ProceduralTexture::Checker:
          // An odd sum of cell numbers takes the first colour. u = 0.3, v = 0.1 falls in cells 2
          // and 0, an even sum, so the second.
          c = ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? a : b;
          break;
        case ProceduralTexture::Bricks: {
          // One storey: brick courses, and a window in the middle of it.
          const float rows = 12.0f;
          const int row = static_cast<int>(v * rows);
          // Six bricks fill a row, and odd rows slide by half a brick. At u = 0.1 an even row
          // gives bu = 0.6, an odd one 0.1.
          const float shift = (row % 2) ? 0.5f / 6.0f : 0.0f;
          const float bu = std::fmod(u + shift, 1.0f / 6.0f) * 6.0f;
          const float bv = std::fmod(v * rows, 1.0f);
          const bool mortar = bu < 0.06f || bv < 0.1f;
          // Hashing the brick's column and row, not the pixel, gives one brick a single shade
          // between 0.85 and 1.15.
          const float shade = 0.85f + 0.3f * Noise(static_cast<int>((u + shift) * 6), row);
          c = mortar ? Vec3(0.75f) * a + Vec3(0.2f) : a * shade;
          const bool frame = u > 0.28f && u < 0.72f && v > 0.22f && v < 0.8f;
          const bool glass = u > 0.31f && u < 0.69f && v > 0.25f && v < 0.77f;
          // Painted in layers: the frame covers the bricks, then the slightly smaller glass covers
          // the frame and leaves a 0.03 border.
          if (frame) c = Vec3(0.92f);
          if (glass) {
            const bool bar = std::abs(u - 0.5f) < 0.012f || std::abs(v - 0.51f) < 0.012f;
            c = bar ? Vec3(0.92f) : b * (0.75f + 0.35f * v);
          }
          break;
        }
        // One repeat along v holds two dashes, each painted for 0.3 of its 0.5 stretch.
        case ProceduralTexture::Asphalt: {
          const float grain = 0.85f + 0.3f * Noise(x, y);
          c = a * grain;
          // A dashed line along v at the middle of u, and solid edge lines.
          const bool centre = std::abs(u - 0.5f) < 0.012f && std::fmod(v, 0.5f) < 0.3f;
          const bool edge = std::abs(u - 0.04f) < 0.01f || std::abs(u - 0.96f) < 0.01f;
          if (centre || edge) c = b;
          break;
        }
        case ProceduralTexture::Grass: {
          // Mixes per-pixel noise with noise shared by 4 by 4 pixel blocks; the weights add up to
          // 1, so n stays within 0 to 1.
          const float n = 0.6f * Noise(x, y) + 0.4f * Noise(x / 4, y / 4);
          c = Lerp(a * 0.8f, a * 1.2f, n);
          if (Noise(x * 3 + 1, y * 7 + 2) > 0.97f) c = b;
          break;
        }
        case ProceduralTexture::None:
        case ProceduralTexture::File:
          c = a;
          break;
      }
      Put(img, x, y, c);
    }
  return img;
}

// ---- Library -----------------------------------------------------------------

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

Material& MaterialLibrary::Get(std::string_view name) {
  // This is the default material itself, not a copy: a change made through it shows on surfaces
  // naming no material and goes into later fallback copies.
  if (name.empty()) return default_;
  if (auto it = materials_.find(name); it != materials_.end()) return *it->second;
  auto m = std::make_unique<Material>();
  m->name = std::string(name);
  const std::string path = contentDir_ + "/materials/" + m->name + ".json";
  std::string text, error;
  if (!ReadFile(path, text)) {
    LogError(path + ": no such material; drawn grey");
    *m = default_;
    // Copying the default also copied its name, so the requested one is put back. The entry is
    // stored like a loaded one, which keeps later calls from trying the file and logging again.
    m->name = std::string(name);
  } else if (!ReadMaterial(path, text, *m, error)) {
    LogError(error);
    *m = default_;
    m->name = std::string(name);
  }
  return *materials_.emplace(std::string(name), std::move(m)).first->second;
}

bool MaterialLibrary::Reload(std::string& error) {
  // Every file is read before any is replaced: a failing one changes nothing.
  std::map<std::string, Material, std::less<>> fresh;
  for (const auto& [name, material] : materials_) {
    const std::string path = contentDir_ + "/materials/" + name + ".json";
    std::string text;
    // A file that cannot be opened is no error here: its material stays as it is.
    if (!ReadFile(path, text)) continue;
    Material m;
    m.name = name;
    if (!ReadMaterial(path, text, m, error)) return false;
    fresh.emplace(name, std::move(m));
  }
  // Assigns into the existing objects instead of replacing the pointers, which keeps references
  // valid. Floats set at run time give way to the file's.
  for (auto& [name, m] : fresh) *materials_[name] = std::move(m);
  return true;
}

namespace {

// Ties a library to the engine's content folder; MaterialLibrary itself needs no engine and can be
// built on any folder.
class MaterialService final : public Service {
 public:
  explicit MaterialService(Engine& engine) : library(engine.Config().contentDir) {}
  MaterialLibrary library;
};

}  // namespace

MaterialLibrary& Materials() { return Engine::Current().GetService<MaterialService>().library; }

}  // namespace platform
