// The tween system: every tween component that has been created, advanced
// once a frame in the engine's tween phase, and the operations that reach
// tweens across the whole game by id or by the node they move.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace platform {

class TweenAnimation;

class TweenSystem final : public Service {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) { items_.reserve(64); }

  void Add(TweenAnimation& animation);
  void Remove(TweenAnimation& animation);
  std::size_t Count() const { return live_; }
  // Keeps the tweens of a component destroyed by their own calls until the
  // next tween phase.
  void Bury(std::vector<Tween>&& tweens) { buried_.push_back(std::move(tweens)); }

  void OnTweens() override;

  // Each returns how many tweens it acted on.
  int Restart(std::string_view id);
  int Play(std::string_view id);
  int Pause(std::string_view id);
  // Jumps every active tween that moves `node` to its end and runs its
  // completion calls, whichever component holds it.
  int Complete(const Transform& node);
  bool IsPlaying(std::string_view id) const;

 private:
  // Visits the components in creation order; components added meanwhile wait
  // for the next pass, removed ones are skipped.
  template <class Visit>
  void ForEach(Visit visit);

  Engine& engine_;
  std::vector<TweenAnimation*> items_;
  std::vector<std::vector<Tween>> buried_;
  std::size_t live_ = 0;
  int iterating_ = 0;
  bool holes_ = false;
};

// The running engine's tween system.
namespace Tweens {
int Restart(std::string_view id);
// Restarts the tweens with this id on every tween component of one object.
int Restart(const GameObject& object, std::string_view id);
int Play(std::string_view id);
int Pause(std::string_view id);
int Complete(const Transform& node);
bool IsPlaying(std::string_view id);
}  // namespace Tweens

}  // namespace platform
