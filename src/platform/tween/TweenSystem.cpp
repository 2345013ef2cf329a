/*
 * Keeps the list of tween components and passes each frame step or game-wide request to them
 * through ForEach. Visits may run completion calls that add or destroy components, so iterating_
 * counts the passes under way, and Remove blanks an entry instead of shifting the list while one
 * runs. The Tweens functions forward to the running engine's system.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/tween/TweenAnimation.h"

namespace platform {

void TweenSystem::Add(TweenAnimation& animation) {
  items_.push_back(&animation);
  ++live_;
}

void TweenSystem::Remove(TweenAnimation& animation) {
  auto it = std::find(items_.begin(), items_.end(), &animation);
  if (it == items_.end()) return;
  --live_;
  // With components A, B and C, if a call from A destroys B, the list becomes A, null, C and C is
  // still visited at index 2.
  if (iterating_ > 0) {
    *it = nullptr;
    holes_ = true;
  } else {
    items_.erase(it);
  }
}

template <class Visit>
void TweenSystem::ForEach(Visit visit) {
  ++iterating_;
  const std::size_t n = items_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (TweenAnimation* a = items_[i]) visit(*a);
  // Passes nest when a completion call restarts tweens by id, so only the outermost one closes the
  // gaps; an inner one would shift entries under the outer index.
  if (--iterating_ == 0 && holes_) {
    std::erase(items_, nullptr);
    holes_ = false;
  }
}

void TweenSystem::OnTweens() {
  // Freed before any component advances, so tweens buried during this phase last until the next
  // one.
  buried_.clear();
  const float scaled = engine_.GetClock().Delta();
  const float unscaled = engine_.GetClock().UnscaledDelta();
  ForEach([&](TweenAnimation& a) { a.Advance(scaled, unscaled); });
}

int TweenSystem::Restart(std::string_view id) {
  int n = 0;
  ForEach([&](TweenAnimation& a) { n += a.Restart(id); });
  return n;
}

int TweenSystem::Play(std::string_view id) {
  int n = 0;
  ForEach([&](TweenAnimation& a) { n += a.Play(id); });
  return n;
}

int TweenSystem::Pause(std::string_view id) {
  int n = 0;
  ForEach([&](TweenAnimation& a) { n += a.Pause(id); });
  return n;
}

int TweenSystem::Complete(const Transform& node) {
  int n = 0;
  ForEach([&](TweenAnimation& a) { n += a.CompleteTargeting(node); });
  return n;
}

bool TweenSystem::IsPlaying(std::string_view id) const {
  // May be asked from within a pass, when removed entries are still null.
  for (const TweenAnimation* a : items_)
    if (a && a->IsPlaying(id)) return true;
  return false;
}

namespace Tweens {
namespace {
TweenSystem& System() { return Engine::Current().GetService<TweenSystem>(); }
}  // namespace
int Restart(std::string_view id) { return System().Restart(id); }
int Restart(const GameObject& object, std::string_view id) {
  int n = 0;
  for (const auto& c : object.Components())
    if (auto* a = dynamic_cast<TweenAnimation*>(c.get())) n += a->Restart(id);
  return n;
}
int Play(std::string_view id) { return System().Play(id); }
int Pause(std::string_view id) { return System().Pause(id); }
int Complete(const Transform& node) { return System().Complete(node); }
bool IsPlaying(std::string_view id) { return System().IsPlaying(id); }
}  // namespace Tweens

}  // namespace platform
