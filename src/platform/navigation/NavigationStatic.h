// Marks an object whose shape belongs to the walkable world: the navigation
// mesh of a scene is built from the marked objects when the scene goes live.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

// A box in the marked object's local space.
struct NavBox {
  Vec3 center{0};
  Vec3 size{1};
};

class NavigationStatic : public Behaviour {
 public:
  std::vector<NavBox> boxes;
  // False: the object only blocks; even its flat tops are never walked on.
  bool walkable = true;

  void OnCreated() override;
};

}  // namespace platform
