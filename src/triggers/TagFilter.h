// The tag filter the trigger volumes share: a collider matches a tag when its
// scene object carries exactly that tag (a tagged parent does not count).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace triggers {

// What a volume listens to until the scene says otherwise.
inline std::vector<std::string> DefaultTriggerTags() { return {"Player"}; }

inline bool CarriesTag(const platform::Collider& other, std::string_view tag) {
  return other.Owner().CompareTag(tag);
}

// Whether the scene thing with this id still exists.
inline bool Alive(platform::ObjectId id) { return platform::handles::Resolve(id) != nullptr; }

// Runs `onMatch` once for every tag of `tags` that `other`'s object carries,
// in order: a tag listed twice runs it twice, an empty filter never. What
// `onMatch` fires may destroy the volume or the collider at once; the loop
// then ends, since `tags` and `other` are gone with them.
template <class F>
void ForEachMatchingTag(const platform::Component& volume, const std::vector<std::string>& tags,
                        platform::Collider& other, F&& onMatch) {
  const platform::ObjectId self = volume.Id();
  const platform::ObjectId them = other.Id();
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (!CarriesTag(other, tags[i])) continue;
    onMatch();
    if (!Alive(self) || !Alive(them)) return;
  }
}

}  // namespace triggers
