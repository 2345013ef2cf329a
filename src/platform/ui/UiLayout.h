// Where UI objects land on the screen. A canvas spans the screen; below it
// each object's UiRect places it inside its parent's rectangle (an object
// without one fills its parent), and a node's scale grows or shrinks the
// object and its subtree about its pivot. Rotation does not move rectangles.
#pragma once

#include "platform/math/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;
class GameObject;

// An object's layout rectangle in its canvas's units, and the mapping of
// those units to screen pixels (screen = origin + point * scale) that the
// scales of the object and its parents make.
struct UiSpace {
  ScreenRect rect;
  Vec2 origin{0};
  Vec2 scale{1};

  Vec2 ToScreen(Vec2 p) const { return origin + p * scale; }
  ScreenRect OnScreen() const;
};

// `playerScale` is the player's HUD scale from the settings: it multiplies the
// canvas's own scale factor, so every widget grows about its anchors (one
// anchored to a corner stays in that corner, one anchored to the centre
// stays centred).
UiSpace CanvasSpace(const Canvas& canvas, Vec2 screenSize, float playerScale = 1);
UiSpace ChildSpace(const UiSpace& parent, const GameObject& child);
// The space of any object under an enabled canvas (the outermost one is the
// root); false when there is none above it.
bool SpaceOf(const GameObject& object, Vec2 screenSize, UiSpace& out, float playerScale = 1);
// The object's rectangle in screen pixels; empty when it is under no canvas.
ScreenRect ScreenRectOf(const GameObject& object, Vec2 screenSize, float playerScale = 1);
// The HUD scales a player may choose; others are brought into this range.
inline constexpr float kMinHudScale = 0.25f, kMaxHudScale = 4;

}  // namespace platform
