// Opacity and touch handling for a whole subtree of UI objects. Groups
// combine down the tree: opacities multiply, and a widget is interactable or
// takes touches only when every group above it says so.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class GameObject;

class CanvasGroup final : public Behaviour {
 public:
  // Read through Alpha(): values outside 0..1 count as the nearest end.
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one no longer apply to its subtree.
  bool ignoreParentGroups = false;

  float Alpha() const;
  void SetAlpha(float value);
  void SetInteractable(bool on) { interactable = on; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }
};

// What the enabled groups on an object and above it allow together.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState EffectiveGroup(const GameObject& object);

}  // namespace platform
