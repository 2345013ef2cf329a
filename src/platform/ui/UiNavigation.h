// Keyboard and game-controller navigation of the UI, read from the named
// input once a frame (after the input phase, before the frame's moments):
// the arrows, WASD, the left stick and the d-pad ("Horizontal", "Vertical")
// move the focus to the nearest widget that way within the topmost
// FocusScope, or step a focused slider or dropdown left and right; "Submit"
// presses the focused widget; "Cancel" and "Pause" run the scope's onCancel.
// A held direction repeats after 0.4 s, every 0.12 s, in unscaled time (the
// pause panel works with game time stopped). The focus is drawn once a key
// has moved it and hidden again by a touch, which moves it to the widget
// touched. Each scope remembers its focus, so closing a panel gives the
// screen below its focus back.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/ui/UiRect.h"

namespace platform {

class FocusScope;
class Input;
class Selectable;

class UiNavigation final : public Service {
 public:
  explicit UiNavigation(Engine& engine);
  void OnInput() override;
  // After the input and the touches of the frame.
  int Order() const override { return 5; }

  FocusScope* ActiveScope();
  // The focused widget of the active scope, if it can still be pressed.
  Selectable* Focused();
  // Whether the focus is drawn (a key moved it since the last touch).
  bool FocusVisible() const { return visible_; }
  void SetFocus(Selectable* widget, bool visible);
  // A touch landed on `widget`: the focus follows it, undrawn.
  void Touched(Selectable* widget);
  // A screen that reads the keys itself (waiting for a key to bind) holds
  // the navigation off meanwhile.
  void Hold(bool on) { held_ = on; }
  bool Held() const { return held_; }

  // Scopes while they are enabled and active, in the order they came up: a
  // panel opened later lies over what was there, and a scene's scopes come up
  // parent first, in file order.
  void Register(FocusScope& scope);
  void Unregister(FocusScope& scope);

 private:
  enum class Dir { None, Left, Right, Up, Down };
  void CollectScopes();
  void CollectWidgets(FocusScope& scope);
  Selectable* FirstWidget(FocusScope& scope);
  void Move(FocusScope& scope, Dir dir);
  Dir HeldDirection() const;
  ScreenRect RectOf(const Selectable& widget);

  Engine& engine_;
  Input& input_;
  int horizontal_, vertical_, submit_, cancel_, pause_;
  std::vector<FocusScope*> live_;
  std::vector<FocusScope*> scopes_;
  std::vector<Selectable*> widgets_;
  std::vector<std::pair<Ref<FocusScope>, Ref<Selectable>>> remembered_;  // each scope's focus
  Ref<FocusScope> scope_;
  Ref<Selectable> focus_;
  Vec2 focusAt_{0};  // the focus's last centre, for moving on from a widget that went away
  bool visible_ = false;
  bool held_ = false;
  Dir heldDir_ = Dir::None;
  double nextRepeat_ = 0;
};

}  // namespace platform
