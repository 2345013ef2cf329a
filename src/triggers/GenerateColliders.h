// Scene maintenance run by hand on a scene: gives every drawn mesh below this
// node a mesh collider, or strips the colliders again. Either operation
// removes this component when it is done.
#pragma once

#include "platform/scene/Component.h"

namespace triggers {

class GenerateColliders : public platform::Behaviour {
 public:
  // Each mesh renderer on this node or its active descendants whose object has
  // no collider gets a mesh collider of its mesh filter's mesh; a log line
  // names each object.
  void GanerateColliders();
  // Every collider on this node or its active descendants goes.
  void RemoveColliders();
};

}  // namespace triggers
