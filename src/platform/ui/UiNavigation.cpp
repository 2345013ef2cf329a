#include "platform/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace platform {

namespace {

constexpr float kPush = 0.5f;  // stick travel that counts as a direction
constexpr double kFirstRepeat = 0.4;
constexpr double kRepeat = 0.12;

int SortOrderOf(const GameObject& object) {
  int order = 0;
  for (const Transform* n = &object.Node(); n; n = n->Parent())
    if (const auto* canvas = n->Owner().GetComponent<Canvas>(); canvas && canvas->Enabled()) order = canvas->sortOrder;
  return order;
}

FocusScope* ScopeOn(const GameObject& object) {
  auto* scope = object.GetComponent<FocusScope>();
  return scope && scope->Enabled() ? scope : nullptr;
}

void Collect(GameObject& object, const FocusScope& scope, Vec2 screen, float hudScale, std::vector<Selectable*>& out) {
  if (!object.ActiveInHierarchy()) return;
  // A scope inside this one keeps its own widgets.
  if (FocusScope* inner = ScopeOn(object); inner && inner != &scope) return;
  if (auto* widget = object.GetComponent<Selectable>(); widget && widget->IsInteractable()) {
    const ScreenRect r = ScreenRectOf(object, screen, hudScale);
    if (r.size.x > 0 && r.size.y > 0) out.push_back(widget);
  }
  const Transform& node = object.Node();
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i).Owner(), scope, screen, hudScale, out);
}

}  // namespace

void FocusScope::OnEnabled() { Engine::Current().GetService<UiNavigation>().Register(*this); }

void FocusScope::OnDisabled() {
  if (!Engine::HasCurrent()) return;
  if (auto* navigation = Engine::Current().FindService<UiNavigation>()) navigation->Unregister(*this);
}

void UiNavigation::Register(FocusScope& scope) {
  if (std::find(live_.begin(), live_.end(), &scope) == live_.end()) live_.push_back(&scope);
}

void UiNavigation::Unregister(FocusScope& scope) {
  live_.erase(std::remove(live_.begin(), live_.end(), &scope), live_.end());
}

UiNavigation::UiNavigation(Engine& engine) : engine_(engine), input_(engine.GetService<Input>()) {
  horizontal_ = input_.AxisIndex("Horizontal");
  vertical_ = input_.AxisIndex("Vertical");
  submit_ = input_.ButtonIndex("Submit");
  cancel_ = input_.ButtonIndex("Cancel");
  pause_ = input_.ButtonIndex("Pause");
  live_.reserve(16);
  scopes_.reserve(16);
  widgets_.reserve(64);
  remembered_.reserve(16);
}

ScreenRect UiNavigation::RectOf(const Selectable& widget) {
  const UiInput& touch = engine_.GetService<UiInput>();
  return ScreenRectOf(widget.Owner(), touch.ScreenSize(), touch.HudScale());
}

void UiNavigation::CollectScopes() {
  scopes_.assign(live_.begin(), live_.end());
  // By canvas order, keeping the order they came up within one: an
  // insertion sort, without the scratch buffer a stable sort would allocate.
  for (std::size_t i = 1; i < scopes_.size(); ++i) {
    FocusScope* s = scopes_[i];
    const int order = SortOrderOf(s->Owner());
    std::size_t j = i;
    for (; j > 0 && SortOrderOf(scopes_[j - 1]->Owner()) > order; --j) scopes_[j] = scopes_[j - 1];
    scopes_[j] = s;
  }
}

FocusScope* UiNavigation::ActiveScope() {
  CollectScopes();
  return scopes_.empty() ? nullptr : scopes_.back();
}

void UiNavigation::CollectWidgets(FocusScope& scope) {
  widgets_.clear();
  const UiInput& touch = engine_.GetService<UiInput>();
  Collect(scope.Owner(), scope, touch.ScreenSize(), touch.HudScale(), widgets_);
}

Selectable* UiNavigation::FirstWidget(FocusScope& scope) {
  CollectWidgets(scope);
  if (Selectable* first = scope.firstSelected.Get();
      first && std::find(widgets_.begin(), widgets_.end(), first) != widgets_.end())
    return first;
  return widgets_.empty() ? nullptr : widgets_.front();
}

Selectable* UiNavigation::Focused() {
  FocusScope* scope = scope_.Get();
  Selectable* focus = focus_.Get();
  if (!scope || !focus || !focus->IsInteractable() || ActiveScope() != scope) return nullptr;
  CollectWidgets(*scope);
  return std::find(widgets_.begin(), widgets_.end(), focus) != widgets_.end() ? focus : nullptr;
}

void UiNavigation::SetFocus(Selectable* widget, bool visible) {
  focus_ = widget;
  visible_ = visible && widget;
  if (widget) focusAt_ = RectOf(*widget).Center();
  if (FocusScope* scope = scope_.Get()) {
    for (auto& [s, f] : remembered_)
      if (s.Get() == scope) {
        f = widget;
        return;
      }
    remembered_.emplace_back(scope, widget);
  }
}

void UiNavigation::Touched(Selectable* widget) {
  if (FocusScope* scope = ActiveScope(); scope && scope != scope_.Get()) scope_ = scope;
  SetFocus(widget, false);
}

UiNavigation::Dir UiNavigation::HeldDirection() const {
  const float x = input_.AxisRaw(horizontal_), y = input_.AxisRaw(vertical_);
  if (std::fabs(x) < kPush && std::fabs(y) < kPush) return Dir::None;
  if (std::fabs(x) >= std::fabs(y)) return x > 0 ? Dir::Right : Dir::Left;
  return y > 0 ? Dir::Up : Dir::Down;
}

void UiNavigation::Move(FocusScope& scope, Dir dir) {
  Selectable* current = Focused();
  if (!current && !focus_.Get()) {
    SetFocus(FirstWidget(scope), true);
    return;
  }
  // The first key press after a touch shows where the focus is.
  if (current && !visible_) {
    visible_ = true;
    return;
  }
  if (current && (dir == Dir::Left || dir == Dir::Right)) {
    const float sign = dir == Dir::Right ? 1.0f : -1.0f;
    if (auto* slider = dynamic_cast<Slider*>(current)) {
      const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 20.0f;
      slider->SetValue(slider->Value() + sign * step);
      return;
    }
    if (auto* dropdown = dynamic_cast<Dropdown*>(current)) {
      dropdown->SetValue(dropdown->Value() + static_cast<int>(sign));
      return;
    }
  }
  CollectWidgets(scope);
  // Without a current widget (it was locked or hidden) the move starts
  // where it stood.
  const ScreenRect from = current ? RectOf(*current) : ScreenRect{focusAt_, Vec2(0)};
  const int axis = dir == Dir::Left || dir == Dir::Right ? 0 : 1;
  const float sign = dir == Dir::Right || dir == Dir::Down ? 1.0f : -1.0f;
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* w : widgets_) {
    if (w == current) continue;
    const ScreenRect to = RectOf(*w);
    // Only what lies beyond the focus's centre that way.
    if ((to.Center()[axis] - from.Center()[axis]) * sign <= 1) continue;
    // The gap between the two rectangles that way, and the one across (0
    // when they overlap across): a button straight below beats one nearer
    // but off to the side.
    const float gap = std::max(0.0f, sign > 0 ? to.min[axis] - from.Max()[axis] : from.min[axis] - to.Max()[axis]);
    const int other = 1 - axis;
    const float across = std::max({0.0f, to.min[other] - from.Max()[other], from.min[other] - to.Max()[other]});
    const float score = gap + 2.5f * across + 0.01f * std::fabs(to.Center()[other] - from.Center()[other]);
    if (!best || score < bestScore) best = w, bestScore = score;
  }
  if (best) SetFocus(best, true);
  else if (!current) SetFocus(FirstWidget(scope), true);
}

void UiNavigation::OnInput() {
  if (held_) return;
  FocusScope* scope = ActiveScope();
  if (scope != scope_.Get()) {
    // Another scope came up, or one came back from under a closed panel and
    // takes the focus it had; a scope closed since starts afresh next time.
    remembered_.erase(std::remove_if(remembered_.begin(), remembered_.end(),
                                     [](const auto& e) {
                                       const FocusScope* s = e.first.Get();
                                       return !s || !s->Enabled() || !s->Owner().ActiveInHierarchy();
                                     }),
                      remembered_.end());
    scope_ = scope;
    focus_ = nullptr;
    for (const auto& [s, f] : remembered_)
      if (s.Get() == scope) focus_ = f;
    if (!focus_.Get() && scope && scope->navigable) {
      const bool wasVisible = visible_;
      SetFocus(FirstWidget(*scope), wasVisible);
    }
  }
  if (!scope) return;
  if (!scope->navigable) {
    heldDir_ = Dir::None;
    if (input_.ButtonDown(pause_)) scope->Cancel();
    return;
  }
  const double now = engine_.GetClock().UnscaledTime();
  const Dir dir = HeldDirection();
  if (dir != heldDir_) {
    heldDir_ = dir;
    nextRepeat_ = now + kFirstRepeat;
    if (dir != Dir::None) Move(*scope, dir);
  } else if (dir != Dir::None && now >= nextRepeat_) {
    nextRepeat_ = now + kRepeat;
    Move(*scope, dir);
  }
  if (input_.ButtonDown(submit_)) {
    if (Selectable* target = Focused()) {
      visible_ = true;
      // A slider is moved by the arrows; pressing it would jump to its middle.
      if (!dynamic_cast<Slider*>(target)) target->Click();
    } else {
      // The focused widget went away (the last page reached): the press
      // only shows where the focus is now, it starts nothing unseen.
      SetFocus(FirstWidget(*scope), true);
    }
  } else if (input_.ButtonDown(cancel_) || input_.ButtonDown(pause_)) {
    scope->Cancel();
  }
}

}  // namespace platform
