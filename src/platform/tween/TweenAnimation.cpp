/*
 * Plays the tweens of one component and runs their completion calls. Requests by id or for all
 * tweens go through ForEach, the frame step through Advance, and a request by moved node through
 * CompleteTargeting. When a tween finishes, each of these three loops hands its index to
 * Completed, which runs onComplete. That call may destroy the component, so a false result means
 * the loop must return at once without touching a member.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

TweenAnimation::~TweenAnimation() {
  // Null when neither OnCreated nor Completed has run, so there is no list to leave.
  if (!system_) return;
  system_->Remove(*this);
  // Destroyed by one of its own tweens' calls: the list running that call
  // must outlive it, so the tweens are handed over whole (their addresses
  // stay) and freed in the next tween phase.
  if (calling_ > 0) system_->Bury(std::move(tweens));
}

void TweenAnimation::OnCreated() {
  system_ = &Engine::Current().GetService<TweenSystem>();
  system_->Add(*this);
  for (Tween& t : tweens)
    if (t.autoplay) BeginTween(t, Owner());
}

bool TweenAnimation::Completed(std::size_t index) {
  // Covers a completion before OnCreated: the destructor needs the system to take over the tweens
  // if the call below destroys this component.
  if (!system_) system_ = &Engine::Current().GetService<TweenSystem>();
  const ObjectId self = Id();
  ++calling_;
  tweens[index].onComplete.Invoke();
  // Looks the component up by the id saved before the call, since `this` may be gone; calling_ is
  // then left alone because it no longer exists.
  if (handles::Resolve(self) != this) return false;
  --calling_;
  return true;
}

template <class Act>
int TweenAnimation::ForEach(std::string_view id, bool all, Act act) {
  int count = 0;
  for (std::size_t i = 0; i < tweens.size(); ++i) {
    if (!all && tweens[i].id != id) continue;
    // Counted before acting, so Complete on an id shared by two tweens, one of them already
    // finished, still returns 2.
    ++count;
    if (act(tweens[i]) && !Completed(i)) return count;
  }
  return count;
}

int TweenAnimation::Restart(std::string_view id) {
  return ForEach(id, false, [this](Tween& t) {
    BeginTween(t, Owner());
    return false;
  });
}
void TweenAnimation::RestartAll() {
  ForEach({}, true, [this](Tween& t) {
    BeginTween(t, Owner());
    return false;
  });
}
int TweenAnimation::Play(std::string_view id) {
  return ForEach(id, false, [this](Tween& t) {
    PlayTween(t, Owner());
    return false;
  });
}
void TweenAnimation::PlayAll() {
  ForEach({}, true, [this](Tween& t) {
    PlayTween(t, Owner());
    return false;
  });
}
int TweenAnimation::Pause(std::string_view id) {
  return ForEach(id, false, [](Tween& t) {
    t.state.playing = false;
    return false;
  });
}
void TweenAnimation::PauseAll() {
  ForEach({}, true, [](Tween& t) {
    t.state.playing = false;
    return false;
  });
}
int TweenAnimation::Complete(std::string_view id) {
  return ForEach(id, false, [this](Tween& t) { return FinishTween(t, Owner()); });
}
void TweenAnimation::CompleteAll() {
  ForEach({}, true, [this](Tween& t) { return FinishTween(t, Owner()); });
}
int TweenAnimation::Rewind(std::string_view id) {
  return ForEach(id, false, [this](Tween& t) {
    RewindTween(t, Owner());
    return false;
  });
}
void TweenAnimation::RewindAll() {
  ForEach({}, true, [this](Tween& t) {
    RewindTween(t, Owner());
    return false;
  });
}

void TweenAnimation::RestartEverywhere(std::string_view id) { Tweens::Restart(id); }

bool TweenAnimation::IsPlaying() const {
  for (const Tween& t : tweens)
    if (t.state.active && t.state.playing) return true;
  return false;
}

bool TweenAnimation::IsPlaying(std::string_view id) const {
  for (const Tween& t : tweens)
    if (t.id == id && t.state.active && t.state.playing) return true;
  return false;
}

Tween* TweenAnimation::Find(std::string_view id) {
  for (Tween& t : tweens)
    if (t.id == id) return &t;
  return nullptr;
}

void TweenAnimation::Advance(float scaledDelta, float unscaledDelta) {
  if (!running_) return;
  for (std::size_t i = 0; i < tweens.size(); ++i) {
    Tween& t = tweens[i];
    // A tween begun again by its own completion call gets no time in this pass, as the loop has
    // moved on to the next index.
    if (AdvanceTween(t, Owner(), t.ignoreTimeScale ? unscaledDelta : scaledDelta) && !Completed(i)) return;
  }
}

int TweenAnimation::CompleteTargeting(const Transform& node) {
  int count = 0;
  for (std::size_t i = 0; i < tweens.size(); ++i) {
    Tween& t = tweens[i];
    GameObject* target = TweenTarget(t, Owner());
    // Inactive tweens are left out of the count here, unlike in ForEach.
    if (!target || &target->Node() != &node || !t.state.active) continue;
    ++count;
    if (FinishTween(t, Owner()) && !Completed(i)) return count;
  }
  return count;
}

}  // namespace platform
