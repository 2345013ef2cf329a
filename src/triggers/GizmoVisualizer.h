// Shows where a scene-authoring object is while the gizmo layer of the debug
// drawing is on: the wire shape of each enabled collider on its object
// (trigger volumes yellow, solid ones green), or, with none, a small cyan
// sphere with a ray along the node's forward. Nothing changes in the game.
#pragma once

#include "platform/scene/Component.h"

namespace triggers {

class GizmoVisualizer : public platform::Behaviour {
 public:
  // After the frame's movement and animation, so the gizmo sits where the object is drawn.
  void OnLateFrame() override;
};

}  // namespace triggers
