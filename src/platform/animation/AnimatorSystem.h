// The animation phase of a frame: every enabled animator is evaluated once,
// in the order the animators were enabled. Also keeps the engine's controller
// files, each read once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Engine.h"

namespace platform {

class Animator;

class AnimatorSystem final : public Service {
 public:
  explicit AnimatorSystem(Engine& engine) : engine_(engine) {}

  void OnAnimation() override;

  // content/animators/NAME.json of the engine's content folder, read on first
  // use; null with `error` set when there is none or it is not valid.
  std::shared_ptr<const AnimatorController> Controller(std::string_view name, std::string& error);

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  std::size_t AnimatorCount() const { return live_; }

 private:
  struct Cached {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
  };
  Engine& engine_;
  std::vector<Animator*> animators_;
  std::size_t live_ = 0;
  bool iterating_ = false;
  bool holes_ = false;
  std::map<std::string, Cached, std::less<>> cache_;
};

}  // namespace platform
