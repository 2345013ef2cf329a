/*
 * Works out where UI objects land on the screen. SpaceOf climbs to the outermost enabled canvas,
 * takes its CanvasSpace and applies ChildSpace once per level on the way back down. Layout
 * rectangles stay in canvas units throughout, while scales gather in the origin and scale that
 * OnScreen applies at the end.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

ScreenRect UiSpace::OnScreen() const {
  const Vec2 a = ToScreen(rect.min);
  const Vec2 b = ToScreen(rect.Max());
  // A negative scale mirrors the rectangle; it still covers the same pixels.
  const Vec2 lo = glm::min(a, b);
  return {lo, glm::max(a, b) - lo};
}

UiSpace CanvasSpace(const Canvas& canvas, Vec2 screenSize, float playerScale) {
  if (!(playerScale >= kMinHudScale)) playerScale = playerScale > 0 ? kMinHudScale : 1;  // NaN and nonsense: 1
  const float s = canvas.ScaleFactor(screenSize) * std::min(playerScale, kMaxHudScale);
  UiSpace space;
  // Dividing by s keeps the canvas covering the screen: at s = 2 a 1280x720 screen is 640x360
  // units, each two pixels wide.
  space.rect = {Vec2(0), screenSize / s};
  space.scale = Vec2(s);
  return space;
}

UiSpace ChildSpace(const UiSpace& parent, const GameObject& child) {
  UiSpace space;
  const UiRect* rect = child.GetComponent<UiRect>();
  space.rect = rect ? ResolveRect(*rect, parent.rect) : parent.rect;
  const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  const Vec2 k(child.Node().LocalScale());
  // Scaling about the pivot c: c + (p - c) * k, seen through the parent's mapping.
  const Vec2 c = space.rect.min + pivot * space.rect.size;
  // Keeps the pivot fixed. With a parent origin of 0 and scale of 1, c = 100 and k = 2 give an
  // origin of -100: 100 still maps to 100, and 110 maps to 120.
  space.origin = parent.origin + parent.scale * c * (Vec2(1) - k);
  space.scale = parent.scale * k;
  return space;
}

bool SpaceOf(const GameObject& object, Vec2 screenSize, UiSpace& out, float playerScale) {
  // Parents are asked first, so a canvas nested under another enabled one is laid out as an
  // ordinary child. The object's own canvas counts only when nothing above it provides a space.
  if (const Transform* parent = object.Node().Parent()) {
    UiSpace above;
    if (SpaceOf(parent->Owner(), screenSize, above, playerScale)) {
      out = ChildSpace(above, object);
      return true;
    }
  }
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (!canvas || !canvas->Enabled()) return false;
  out = CanvasSpace(*canvas, screenSize, playerScale);
  return true;
}

ScreenRect ScreenRectOf(const GameObject& object, Vec2 screenSize, float playerScale) {
  UiSpace space;
  if (!SpaceOf(object, screenSize, space, playerScale)) return {};
  return space.OnScreen();
}

}  // namespace platform
