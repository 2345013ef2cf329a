// A flat picture in the world (not on a canvas): a named sprite and a tint.
#pragma once

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class SpriteRenderer final : public Behaviour {
 public:
  std::string sprite;
  Vec4 color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  // Higher orders draw over lower ones at the same depth.
  int sortingOrder = 0;

  void SetSprite(std::string name) { sprite = std::move(name); }
};

}  // namespace platform
