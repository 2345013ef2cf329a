// Touches on the UI: finds the topmost object under a screen point that
// catches touches and clicks the widget it belongs to. The window queues its
// touches here; tests call the same functions directly, so a scripted click
// takes the path a finger does. Also keeps the screen size the layout uses
// (settings "ScreenWidth" and "ScreenHeight", 1280x720 by default).
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace platform {

class Canvas;
class Dropdown;
class Selectable;

struct PointerHit {
  // The topmost object under the point that catches touches: one with an
  // enabled graphic that is a touch target, or an enabled widget, whose
  // canvas groups all take touches. Null when the touch reached nothing.
  GameObject* object = nullptr;
  // The enabled widget on that object or the nearest one above it.
  Selectable* widget = nullptr;
  // Whether the widget acted (it is interactable).
  bool clicked = false;
};

class UiInput final : public Service {
 public:
  explicit UiInput(Engine& engine);

  Vec2 ScreenSize() const { return screenSize_; }
  // The window sets this when it opens and when its size changes.
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  // The player's HUD scale (settings), applied to every canvas's scaler.
  float HudScale() const { return hudScale_; }
  void SetHudScale(float scale) { hudScale_ = scale; }

  PointerHit HitTest(Vec2 point);
  // A touch at a point: the widget it lands on is clicked. Canvases of higher
  // sort order lie on top; within a canvas, children lie over their parent
  // and later siblings over earlier ones. Whatever catches the touch keeps
  // it, so a panel over a button shields the button.
  PointerHit PointerClick(Vec2 point);
  // A touch at the centre of the object's rectangle; it may land on
  // something lying over the object. Nothing happens for an object under no canvas.
  PointerHit Touch(const GameObject& object);

  // A touch that the window read; delivered in the next input phase.
  void QueueClick(Vec2 point) { queued_.push_back(point); }
  void OnInput() override;

 private:
  // Canvases that are roots of UI trees, bottom first.
  void CollectCanvases();
  // An open dropdown's list lies over everything: true when the touch was its.
  bool TouchOpenList(Vec2 point, PointerHit& hit);

  Vec2 screenSize_{1280, 720};
  float hudScale_ = 1;
  std::vector<Canvas*> canvases_;
  std::vector<Dropdown*> dropdowns_;
  std::vector<Vec2> queued_;
  std::vector<Vec2> delivering_;
};

}  // namespace platform
