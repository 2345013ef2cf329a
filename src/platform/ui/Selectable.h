// The part every touchable widget shares: whether it responds, and the one
// path through which a touch (or a scripted click) reaches it.
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Selectable : public Behaviour {
 public:
  bool interactable = true;

  void SetInteractable(bool on) { interactable = on; }
  // Whether a touch acts on it now: its object is active, it is enabled and
  // interactable, and every canvas group above it is interactable and takes
  // touches.
  bool IsInteractable() const;
  // A touch in the middle of the widget. True when the widget acted.
  bool Click() { return PointerClick({0.5f, 0.5f}); }
  // A touch at a point of the widget's rectangle, (0, 0) its top-left corner
  // and (1, 1) its bottom-right one. True when the widget acted.
  bool PointerClick(Vec2 where);

 protected:
  Selectable() = default;
  virtual void OnClick(Vec2 where) = 0;
};

}  // namespace platform
