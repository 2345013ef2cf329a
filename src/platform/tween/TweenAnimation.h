// The tween component: the tweens of one object, each with an id that
// content and code use to play it ("Positive", "Negative", "p", ...).
// Tweens advance in the engine's tween phase while the component is enabled
// on an active object; they hold where they are while it is not.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {

class TweenSystem;

class TweenAnimation final : public Behaviour {
 public:
  // May grow at run time, but not from inside one of its own tweens' calls.
  std::vector<Tween> tweens;

  ~TweenAnimation() override;
  // Joins the tween system and begins the autoplay tweens.
  void OnCreated() override;
  void OnEnabled() override { running_ = true; }
  void OnDisabled() override { running_ = false; }

  // Each by-id operation acts on every tween of this component with that id
  // and returns how many there were.
  int Restart(std::string_view id);
  void RestartAll();
  int Play(std::string_view id);
  void PlayAll();
  int Pause(std::string_view id);
  void PauseAll();
  // Jumps active tweens to their end and runs their completion calls.
  int Complete(std::string_view id);
  void CompleteAll();
  int Rewind(std::string_view id);
  void RewindAll();
  // Restarts every tween with this id in the whole tween system.
  void RestartEverywhere(std::string_view id);

  bool IsPlaying() const;
  bool IsPlaying(std::string_view id) const;
  Tween* Find(std::string_view id);

  // Tween-system plumbing.
  void Advance(float scaledDelta, float unscaledDelta);
  // Completes the active tweens that move `node`.
  int CompleteTargeting(const Transform& node);

 private:
  // Runs `act` on each matching tween; it returns whether the tween finished.
  template <class Act>
  int ForEach(std::string_view id, bool all, Act act);
  // Runs onComplete; false when that destroyed this component.
  bool Completed(std::size_t index);

  TweenSystem* system_ = nullptr;
  int calling_ = 0;  // completion calls under way
  bool running_ = false;
};

}  // namespace platform
