/*
 * Makes a clip's runtime copy, dropping any destination the template held, so that a path that
 * finds nothing leaves it empty.
 */
#include "character/AIControlClip.h"

#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace character {

AIControlBehaviour AIControlClip::CreatePlayable(const platform::Scene& scene) const {
  AIControlBehaviour playable = template_;
  playable.destination.Reset();
  std::string_view path = destination;
  // "@/Marks/Door" and "Marks/Door" both look up Marks/Door.
  if (path.starts_with("@/")) path.remove_prefix(2);
  if (!path.empty()) {
    if (platform::GameObject* found = scene.FindPath(path)) playable.destination = &found->Node();
  }
  return playable;
}

}  // namespace character
