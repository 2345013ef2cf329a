/*
 * Routes a screen point to a widget. PointerClick first offers the point to an open dropdown list,
 * then HitTest searches the root canvases from the top down, and the widget found is clicked at
 * the matching point of its rectangle. Touches queued by the window take the same path from
 * OnInput. The search and the later rectangle lookup must use the same screen size and HUD scale,
 * or a click would land at a different point from the one hit.
 */
#include "platform/ui/UiInput.h"

#include <cstdlib>
#include <string>

#include "platform/content/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigation.h"

namespace platform {

namespace {

// Falls back when the text does not start with a number or the number is zero, negative or NaN.
// Text after the number is ignored, so "1920px" gives 1920.
float SettingOr(const Settings& settings, const char* name, float fallback) {
  const std::string text = settings.Value(name);
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  return (end != text.c_str() && v > 0) ? v : fallback;
}

// Whether touches still reach this object given what its parent allows.
bool TakesTouches(const GameObject& go, bool parentTakes) {
  bool own = true;
  bool ignoreParents = false;
  for (const auto& c : go.Components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
    if (!group || !group->Enabled()) continue;
    // Several enabled groups on one object combine: one that lets touches through is enough to
    // turn them off, and one that ignores its parents is enough to drop parentTakes.
    own = own && group->blocksRaycasts;
    ignoreParents = ignoreParents || group->ignoreParentGroups;
  }
  return ignoreParents ? own : parentTakes && own;
}

// An enabled widget catches touches even without a graphic that is a touch target.
bool CatchesTouches(const GameObject& go) {
  for (const auto& c : go.Components()) {
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->Enabled() && g->raycastTarget) return true;
    if (const auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->Enabled()) return true;
  }
  return false;
}

// Topmost first: the later children, then the earlier ones, then the object itself.
GameObject* Find(GameObject& go, const UiSpace& space, bool takes, Vec2 point) {
  const Transform& node = go.Node();
  for (std::size_t i = node.ChildCount(); i-- > 0;) {
    GameObject& child = node.Child(i).Owner();
    if (!child.ActiveSelf()) continue;
    // Children are searched even when this object takes no touches, since a group further down may
    // ignore its parents. They are also searched when the point is outside this object, because a
    // child may reach beyond its parent's rectangle.
    if (GameObject* hit = Find(child, ChildSpace(space, child), TakesTouches(child, takes), point)) return hit;
  }
  if (takes && CatchesTouches(go) && space.OnScreen().Contains(point)) return &go;
  return nullptr;
}

// Climbs from the object hit, so a touch on a button's picture or caption finds the button.
// Disabled widgets are passed over in favour of one higher up.
Selectable* WidgetOf(GameObject& go) {
  for (Transform* node = &go.Node(); node; node = node->Parent())
    for (const auto& c : node->Owner().Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->Enabled()) return s;
  return nullptr;
}

// A canvas below another enabled one is reached through the outer canvas's tree, so listing it as
// a root as well would search it twice.
bool UnderAnotherCanvas(const Canvas& canvas) {
  for (const Transform* n = canvas.Node().Parent(); n; n = n->Parent())
    if (const auto* above = n->Owner().GetComponent<Canvas>(); above && above->Enabled()) return true;
  return false;
}

}  // namespace

UiInput::UiInput(Engine& engine) {
  const Settings& settings = engine.GetSettings();
  screenSize_ = {SettingOr(settings, "ScreenWidth", 1280), SettingOr(settings, "ScreenHeight", 720)};
  // Space reserved up front, so that a usual number of touches in a frame needs no allocation.
  queued_.reserve(16);
  delivering_.reserve(16);
}

void UiInput::CollectCanvases() {
  canvases_.clear();
  FindAll<Canvas>(canvases_);
  std::size_t kept = 0;
  for (Canvas* c : canvases_)
    if (c->Enabled() && !UnderAnotherCanvas(*c)) canvases_[kept++] = c;
  canvases_.resize(kept);
  // Insertion sort: stable (load order breaks ties) and without a scratch buffer.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    std::size_t j = i;
    // Orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. The strict comparison leaves equal orders as
    // they were.
    for (; j > 0 && canvases_[j - 1]->sortOrder > c->sortOrder; --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = c;
  }
}

PointerHit UiInput::HitTest(Vec2 point) {
  PointerHit hit;
  CollectCanvases();
  // The list is sorted bottom first, so it is walked backwards and the first hit wins. A hit
  // without a widget also ends the search, which is how a plain panel shields what lies under it.
  for (std::size_t i = canvases_.size(); i-- > 0;) {
    GameObject& root = canvases_[i]->Owner();
    if (GameObject* found = Find(root, CanvasSpace(*canvases_[i], screenSize_, hudScale_), TakesTouches(root, true), point)) {
      hit.object = found;
      hit.widget = WidgetOf(*found);
      break;
    }
  }
  return hit;
}

bool UiInput::TouchOpenList(Vec2 point, PointerHit& hit) {
  FindAll(dropdowns_);
  for (Dropdown* d : dropdowns_) {
    if (!d->IsExpanded()) continue;
    // The list hangs below the dropdown, one row of its height per option (as drawn).
    const ScreenRect rect = ScreenRectOf(d->Owner(), screenSize_, hudScale_);
    const float top = rect.min.y + rect.size.y;
    const float rows = rect.size.y * static_cast<float>(d->options.size());
    // Filled in before it is known whether the touch belongs to the list; when the function
    // returns false the caller throws this hit away.
    hit.object = &d->Owner();
    hit.widget = d;
    if (rect.size.y > 0 && point.x >= rect.min.x && point.x < rect.min.x + rect.size.x && point.y >= top &&
        point.y < top + rows) {
      // With a dropdown from y 100 to 130 and three options, the rows cover 130 to 220. A touch at
      // 175 gives (175 - 130) / 30 = 1.5, so option 1 is chosen.
      hit.clicked = d->Choose(static_cast<int>((point.y - top) / rect.size.y));
    } else if (!rect.Contains(point)) {
      // A touch beside an open list closes it and goes no further.
      d->Close();
    } else {
      continue;  // on the dropdown itself: the dropdown's own click closes it
    }
    // Pointers are dropped on both ways out, so none outlive the call; the vector keeps its
    // storage for the next touch.
    dropdowns_.clear();
    return true;
  }
  dropdowns_.clear();
  return false;
}

PointerHit UiInput::PointerClick(Vec2 point) {
  if (PointerHit list; TouchOpenList(point, list)) return list;
  PointerHit hit = HitTest(point);
  if (!hit.widget) return hit;
  const ScreenRect rect = ScreenRectOf(hit.widget->Owner(), screenSize_, hudScale_);
  // An axis without extent keeps the middle, which avoids dividing by zero.
  Vec2 where(0.5f);
  if (rect.size.x > 0) where.x = Clamp01((point.x - rect.min.x) / rect.size.x);
  if (rect.size.y > 0) where.y = Clamp01((point.y - rect.min.y) / rect.size.y);
  hit.clicked = hit.widget->PointerClick(where);
  // Navigation hears only of touches the widget acted on, not of those it refused.
  if (hit.clicked)
    if (auto* navigation = Engine::Current().FindService<UiNavigation>()) navigation->Touched(hit.widget);
  return hit;
}

PointerHit UiInput::Touch(const GameObject& object) {
  UiSpace space;
  if (!SpaceOf(object, screenSize_, space, hudScale_)) return {};
  // Goes through the full click path with a point, not the object, so an open list or a covering
  // panel can take the touch.
  return PointerClick(space.OnScreen().Center());
}

void UiInput::OnInput() {
  if (queued_.empty()) return;
  // A click may queue another (a scripted player); that one waits a frame.
  delivering_.swap(queued_);
  for (Vec2 p : delivering_) PointerClick(p);
  delivering_.clear();
}

}  // namespace platform
