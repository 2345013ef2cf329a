// A set of the 32 named layers, as ray casts and colliding layers use it.
// Names come from the project settings; content writes a mask as a number or
// as a list of layer names.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}
  constexpr operator std::uint32_t() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }

  // Layer index by name, or -1 (in the running engine's settings).
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names that are no layer add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers{0xFFFFFFFFu};
// What queries hit when the caller names no mask: every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << kIgnoreRaycastLayer)};

// Content reads a mask from a number or a list of layer names.
class LoadContext;
template <class T>
struct Codec;
template <>
struct Codec<LayerMask> {
  static void Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx, const std::string& ptr);
};

}  // namespace platform
