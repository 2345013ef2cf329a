/*
 * Runs a single tween: finds what it writes to, captures its start and end values, and moves
 * between them as time is added. BeginTween or PlayTween activates it, AdvanceTween is then called
 * with each time step, and FinishTween or RewindTween jumps to either end. Progress lives in the
 * tween's TweenState, whose sink is kept as an object id and resolved again at each read or write,
 * so the target may be destroyed midway. Values travel as a Vec4 whatever the kind, with unused
 * numbers left at 0.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

using Sink = TweenState::Sink;

const char* KindName(TweenKind kind) {
  switch (kind) {
    case TweenKind::Move: return "Move";
    case TweenKind::Scale: return "Scale";
    case TweenKind::Rotate: return "Rotate";
    case TweenKind::Fade: return "Fade";
    case TweenKind::Color: return "Color";
    case TweenKind::Fill: return "Fill";
    case TweenKind::Size: return "Size";
  }
  return "?";
}

const char* Needs(TweenKind kind) {
  switch (kind) {
    case TweenKind::Fade: return "a CanvasGroup, a Graphic or a SpriteRenderer";
    case TweenKind::Color: return "a Graphic or a SpriteRenderer";
    case TweenKind::Fill: return "an Image";
    case TweenKind::Size: return "a UiRect";
    default: return "a node";
  }
}

// Finds what a tween of this kind writes on `go`.
Sink FindSink(TweenKind kind, GameObject& go, ObjectId& id) {
  // Returns true so that it can sit in a condition: the id is recorded just when the component was
  // found.
  auto take = [&id](Object* o) {
    id = o->Id();
    return true;
  };
  switch (kind) {
    case TweenKind::Move:
      // A UiRect takes precedence over the node, so a UI element moves by its anchored position.
      if (auto* r = go.GetComponent<UiRect>(); r && take(r)) return Sink::UiRect;
      take(&go);
      return Sink::Node;
    case TweenKind::Scale:
    case TweenKind::Rotate:
      take(&go);
      return Sink::Node;
    case TweenKind::Fade:
      // A CanvasGroup is preferred for a fade. Without one, the fade looks for the same components
      // as a colour tween.
      if (auto* g = go.GetComponent<CanvasGroup>(); g && take(g)) return Sink::CanvasGroup;
      [[fallthrough]];
    case TweenKind::Color:
      if (auto* g = go.GetComponent<Graphic>(); g && take(g)) return Sink::Graphic;
      if (auto* s = go.GetComponent<SpriteRenderer>(); s && take(s)) return Sink::Sprite;
      return Sink::None;
    case TweenKind::Fill:
      if (auto* i = go.GetComponent<Image>(); i && take(i)) return Sink::Image;
      return Sink::None;
    case TweenKind::Size:
      if (auto* r = go.GetComponent<UiRect>(); r && take(r)) return Sink::UiRect;
      return Sink::None;
  }
  return Sink::None;
}

// The casts rely on FindSink having set the sink and its id together. A single number such as an
// alpha or a fill amount goes in x.
Vec4 Read(const Tween& tween) {
  const TweenState& s = tween.state;
  Object* o = handles::Resolve(s.sinkId);
  if (!o) return Vec4(0);
  switch (s.sink) {
    case Sink::None: return Vec4(0);
    case Sink::Node: {
      const Transform& n = static_cast<GameObject*>(o)->Node();
      if (tween.kind == TweenKind::Scale) return Vec4(n.LocalScale(), 0);
      if (tween.kind == TweenKind::Rotate) return Vec4(n.LocalEulerAngles(), 0);
      return Vec4(n.LocalPosition(), 0);
    }
    case Sink::UiRect: {
      const auto* r = static_cast<UiRect*>(o);
      const Vec2 v = tween.kind == TweenKind::Size ? r->size : r->anchoredPosition;
      return Vec4(v, 0, 0);
    }
    case Sink::CanvasGroup: return Vec4(static_cast<CanvasGroup*>(o)->Alpha(), 0, 0, 0);
    case Sink::Graphic: {
      const Vec4 c = static_cast<Graphic*>(o)->color;
      return tween.kind == TweenKind::Fade ? Vec4(c.w, 0, 0, 0) : c;
    }
    case Sink::Sprite: {
      const Vec4 c = static_cast<SpriteRenderer*>(o)->color;
      return tween.kind == TweenKind::Fade ? Vec4(c.w, 0, 0, 0) : c;
    }
    case Sink::Image: return Vec4(static_cast<Image*>(o)->FillAmount(), 0, 0, 0);
  }
  return Vec4(0);
}

// Must unpack values the way Read packs them. Once the object is gone, writes do nothing and the
// tween still runs out its time.
void Write(const Tween& tween, Vec4 v) {
  const TweenState& s = tween.state;
  Object* o = handles::Resolve(s.sinkId);
  if (!o) return;
  switch (s.sink) {
    case Sink::None: return;
    case Sink::Node: {
      Transform& n = static_cast<GameObject*>(o)->Node();
      if (tween.kind == TweenKind::Scale) n.SetLocalScale(Vec3(v));
      else if (tween.kind == TweenKind::Rotate) n.SetLocalEulerAngles(Vec3(v));
      else n.SetLocalPosition(Vec3(v));
      return;
    }
    case Sink::UiRect: {
      auto* r = static_cast<UiRect*>(o);
      (tween.kind == TweenKind::Size ? r->size : r->anchoredPosition) = Vec2(v);
      return;
    }
    case Sink::CanvasGroup: static_cast<CanvasGroup*>(o)->SetAlpha(v.x); return;
    case Sink::Graphic: {
      auto* g = static_cast<Graphic*>(o);
      if (tween.kind == TweenKind::Fade) g->SetAlpha(v.x);
      else g->color = v;
      return;
    }
    case Sink::Sprite: {
      auto* r = static_cast<SpriteRenderer*>(o);
      // Curves such as OutBack pass 1 on the way, so the alpha is limited here.
      if (tween.kind == TweenKind::Fade) r->color.w = Clamp01(v.x);
      else r->color = v;
      return;
    }
    case Sink::Image: static_cast<Image*>(o)->SetFillAmount(v.x); return;
  }
}

// `base` with the given numbers of `value` put over it.
Vec4 Over(Vec4 base, const TweenValue& value) {
  // For example, base (5, 2, 7, 0) with the single number 10 gives (10, 2, 7, 0), so content can
  // animate x alone.
  for (int i = 0; i < value.count && i < 4; ++i) base[i] = value.v[i];
  return base;
}

// Fixes the sink and both end values. The captured flag is set even when no sink is found, so the
// error is logged once and not on every step.
void Capture(Tween& tween, GameObject& owner) {
  TweenState& s = tween.state;
  s.captured = true;
  s.sink = Sink::None;
  s.sinkId = {};
  GameObject* go = TweenTarget(tween, owner);
  if (go) s.sink = FindSink(tween.kind, *go, s.sinkId);
  if (s.sink == Sink::None) {
    // It still runs its time and its calls, so a mission waiting on it goes on.
    LogError("Tween \"" + tween.id + "\" on " + owner.Name() + ": a " + KindName(tween.kind) + " tween needs " +
             Needs(tween.kind) + (go ? " on " + go->Name() : std::string(" but its target is gone")));
  }
  const Vec4 current = Read(tween);
  s.start = Over(current, tween.from);
  Vec4 change = Over(Vec4(0), tween.to);
  // Numbers missing from `to` leave their axis at its start. From (5, 2, 7), a `to` of just 3 ends
  // at (8, 2, 7) when relative and at (3, 2, 7) otherwise.
  s.end = tween.relative ? s.start + change : Over(s.start, tween.to);
}

bool Forever(const Tween& tween) { return tween.loops < 0; }
// 0 and 1 both mean a single run. Negative counts are tested with Forever first.
int Runs(const Tween& tween) { return tween.loops < 1 ? 1 : tween.loops; }

Vec4 FinalValue(const Tween& tween) {
  // An even number of yoyo runs ends where it began: 2 runs go there and back, 3 end at the far
  // value.
  const bool backAtStart = tween.loopType == LoopType::Yoyo && !Forever(tween) && Runs(tween) % 2 == 0;
  return backAtStart ? tween.state.start : tween.state.end;
}

void Stop(TweenState& s, bool complete) {
  s.active = false;
  s.playing = false;
  s.complete = complete;
}

}  // namespace

GameObject* TweenTarget(const Tween& tween, GameObject& owner) {
  // A target that was set and has since been destroyed means no object at all.
  return tween.target.WasSet() ? tween.target.Get() : &owner;
}

void BeginTween(Tween& tween, GameObject& owner) {
  TweenState& s = tween.state;
  s.elapsed = 0;
  s.active = true;
  s.playing = true;
  s.complete = false;
  // With a `from`, the start value is captured now and shows during the delay. Without one,
  // capture waits until the delay is over, so the tween starts from wherever the object is then. A
  // replay keeps the values captured the first time.
  if (!s.captured && tween.from.count > 0) Capture(tween, owner);
  if (s.captured) Write(tween, s.start);
}

void PlayTween(Tween& tween, GameObject& owner) {
  TweenState& s = tween.state;
  // A completed tween stays put until BeginTween or RewindTween clears the flag. A paused one
  // resumes with its elapsed time intact.
  if (s.complete) return;
  if (!s.active) BeginTween(tween, owner);
  s.playing = true;
}

// Returns true only on the step that completes the tween, so a caller can react to completion
// once.
bool AdvanceTween(Tween& tween, GameObject& owner, float dt) {
  TweenState& s = tween.state;
  if (!s.active || !s.playing) return false;
  s.elapsed += dt;
  if (s.elapsed < tween.delay) return false;
  if (!s.captured) Capture(tween, owner);
  float t = s.elapsed - std::max(tween.delay, 0.0f);
  const float d = tween.duration;
  // Written this way so that NaN counts as no duration too. An endless tween without duration
  // holds its end value and stays active.
  if (!(d > 0)) {
    Write(tween, FinalValue(tween));
    if (Forever(tween)) return false;
    Stop(s, true);
    return true;
  }
  // The delay is already taken off t: with a duration of 2 and 3 loops, the tween ends once t
  // reaches 6.
  if (!Forever(tween) && t >= d * static_cast<float>(Runs(tween))) {
    Write(tween, FinalValue(tween));
    Stop(s, true);
    return true;
  }
  float cycles = std::floor(t / d);
  // With d = 2 and t = 9, cycles is 4, so 8 seconds are dropped and t becomes 1. Dropping an odd
  // number of runs would flip a yoyo's direction.
  if (Forever(tween) && cycles >= 2) {
    // Drop whole pairs of runs so that a tween repeating for hours keeps its precision.
    const float dropped = std::floor(cycles / 2) * 2 * d;
    s.elapsed -= dropped;
    t -= dropped;
    // Rounding in the subtraction can leave t just below 0, which would floor to -1.
    cycles = std::max(0.0f, std::floor(t / d));
  }
  const float p = Clamp01((t - cycles * d) / d);
  const bool backwards = tween.loopType == LoopType::Yoyo && std::fmod(cycles, 2.0f) >= 1.0f;
  // Reversing the progress and not the eased result makes the way back retrace the same curve.
  const float e = Evaluate(tween.ease, backwards ? 1 - p : p);
  Write(tween, s.start + (s.end - s.start) * e);
  return false;
}

// Works on a paused or still delayed tween as well, which is why the values may have to be
// captured first. An inactive tween is left alone and gives false.
bool FinishTween(Tween& tween, GameObject& owner) {
  TweenState& s = tween.state;
  if (!s.active) return false;
  if (!s.captured) Capture(tween, owner);
  Write(tween, FinalValue(tween));
  Stop(s, true);
  return true;
}

// Keeps the captured values, so the next play covers the same range, and clears completion so that
// PlayTween works again.
void RewindTween(Tween& tween, GameObject&) {
  TweenState& s = tween.state;
  if (s.captured) Write(tween, s.start);
  s.elapsed = 0;
  Stop(s, false);
}

}  // namespace platform
