/*
 * Turns layer names into bits of a 32-bit mask and back, with the running engine's settings as the
 * only source of names. Code lookups tolerate unknown names, while the content reader reports them
 * through the load context. The reader takes a number as raw bits, or builds the mask from a list
 * of names.
 */
#include "platform/physics/LayerMask.h"

#include <nlohmann/json.hpp>

#include "platform/content/Fields.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"

namespace platform {

int LayerMask::NameToLayer(std::string_view name) { return Engine::Current().GetSettings().LayerIndex(name); }

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return Engine::Current().GetSettings().LayerName(layer);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t bits = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // Unknown names come back negative and must not reach the shift; a repeated name just sets its
    // bit again.
    if (layer >= 0) bits |= 1u << layer;
  }
  return LayerMask(bits);
}

void Codec<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx, const std::string& ptr) {
  if (j.is_number_integer()) {
    // Masks are often written as signed numbers (-1 for every layer).
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (v > 0xFFFFFFFFull) ctx.Fail(ptr, "a layer mask has 32 bits");
      out = LayerMask(static_cast<std::uint32_t>(v));
    } else {
      const auto v = j.get<std::int64_t>();
      // The conversion below wraps modulo 2^32, so -1 becomes 0xFFFFFFFF and -5 clears only bit 2.
      if (v < INT32_MIN || v > static_cast<std::int64_t>(0xFFFFFFFFll)) ctx.Fail(ptr, "a layer mask has 32 bits");
      out = LayerMask(static_cast<std::uint32_t>(v));
    }
    return;
  }
  if (!j.is_array()) ctx.Fail(ptr, "expected a layer mask (a number or a list of layer names), found " + JsonTypeName(j));
  const Settings& settings = Engine::Current().GetSettings();
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string p = ptr + "/" + std::to_string(i);
    if (!j[i].is_string()) ctx.Fail(p, "expected a layer name, found " + JsonTypeName(j[i]));
    const std::string name = j[i].get<std::string>();
    const int layer = settings.LayerIndex(name);
    // The shift below needs a layer from 0 to 31, so this relies on Fail not returning.
    if (layer < 0) ctx.Fail(p, "unknown layer \"" + name + "\"" + NearestSuffix(name, settings.LayerNames()));
    bits |= 1u << layer;
  }
  out = LayerMask(bits);
}

}  // namespace platform
