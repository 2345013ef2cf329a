// A part of the UI that keyboard and game-controller navigation moves in: a
// menu screen, a panel, a dialog. The topmost active scope (by canvas sort
// order, then the one that came up last, so a panel opened over a screen)
// is the one the keys act on, and an open panel keeps the focus from the
// screen below it; see UiNavigation for the keys.
#pragma once

#include "platform/events/EventList.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Selectable;

class FocusScope final : public Behaviour {
 public:
  // Off for the HUD during play, where the arrows walk: then only "Pause"
  // acts, running onCancel; Submit, Cancel and the arrows do nothing.
  bool navigable = true;
  // The widget focused when the scope comes up; empty: its first widget.
  Ref<Selectable> firstSelected;
  // "Cancel" or "Pause" (Escape, the phone's back key, the controller's east
  // or start button): go back, close the panel, open the pause panel.
  EventList onCancel;

  void OnEnabled() override;
  void OnDisabled() override;
  void Cancel() { onCancel.Invoke(); }
};

}  // namespace platform
