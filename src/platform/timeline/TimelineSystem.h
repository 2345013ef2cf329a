// The timeline phase of a frame: every enabled director is evaluated once,
// in the order the directors were enabled, before the animators run. Also
// keeps the engine's timeline files, each read once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/timeline/Timeline.h"

namespace platform {

class Director;

class TimelineSystem final : public Service {
 public:
  explicit TimelineSystem(Engine& engine) : engine_(engine) {}
  static TimelineSystem& Of(Engine& engine) { return engine.GetService<TimelineSystem>(); }

  void OnAnimation() override;
  // Before the animators (order 0) in the animation phase.
  int Order() const override { return -10; }

  // content/timelines/NAME.json of the engine's content folder, read on first
  // use; null with `error` set when there is none or it is not valid.
  std::shared_ptr<const TimelineAsset> Timeline(std::string_view name, std::string& error);

  void Register(Director& director);
  void Unregister(Director& director);
  std::size_t DirectorCount() const;

 private:
  struct Cached {
    std::shared_ptr<const TimelineAsset> asset;
    std::string error;
  };
  Engine& engine_;
  std::vector<Director*> directors_;
  bool iterating_ = false;
  std::map<std::string, Cached, std::less<>> cache_;
};

}  // namespace platform
