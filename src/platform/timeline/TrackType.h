// Track types the game adds to the timeline player. A type checks its clips'
// "data" when a timeline is read, and makes a runtime per playing director
// that the player hands each frame's clip weights.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;
class GameObject;
class Scene;
struct TimelineTrack;

class TrackRuntime {
 public:
  virtual ~TrackRuntime() = default;
  // Each time the director starts playing.
  virtual void OnGraphStart() {}
  // Once per evaluation; `weights` has one entry per clip of the track, in order.
  virtual void ProcessFrame(Object* bound, std::span<const float> weights) = 0;
};

class TrackType {
 public:
  virtual ~TrackType() = default;
  virtual std::string_view Name() const = 0;
  // "" when the clip's data is usable, otherwise what is wrong with it.
  virtual std::string CheckClip(const nlohmann::json& data) const = 0;
  // What a binding to `object` means for this track (a component on it), or null.
  virtual Object* Resolve(GameObject& object) const = 0;
  virtual std::unique_ptr<TrackRuntime> CreateRuntime(const TimelineTrack& track, const Scene* scene) const = 0;
};

// Process-wide: types are registered with the content types at start-up. A
// second type of the same name replaces the first.
void RegisterTrackType(std::shared_ptr<const TrackType> type);
const TrackType* FindTrackType(std::string_view name);
std::vector<std::string> TrackTypeNames();

}  // namespace platform
