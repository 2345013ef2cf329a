// Lets content name an audio clip field by sound name: "StepGrass" (or
// "StepGrass.wav") reads content/sounds/StepGrass.wav through the clip cache
// of the running engine; null leaves the field empty. Include it where a
// type registers a `const AudioClip*` field (or an array of them).
#pragma once

#include "platform/audio/ClipCache.h"
#include "platform/content/Fields.h"

namespace platform {

template <>
struct Codec<const AudioClip*> {
  static void Read(const AudioClip*& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail(ptr, "expected a sound name or null, found " + JsonTypeName(j));
    if (!Engine::HasCurrent()) ctx.Fail(ptr, "sounds can only be read while an engine runs");
    ClipCache& cache = Engine::Current().GetService<ClipCache>();
    std::string error;
    const std::string name = j.get<std::string>();
    out = cache.Get(name, error);
    if (!out) ctx.Fail(ptr, error + NearestSuffix(name, cache.Available()));
  }
};

}  // namespace platform
