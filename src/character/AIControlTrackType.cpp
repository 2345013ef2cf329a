/*
 * Connects the cutscene navigation track to the timeline player. The track type checks clip data,
 * finds the controller to bind and makes a runtime for a track. The runtime resolves the clips'
 * destinations once, when it is built, and then hands the weights to the mixer on each frame; a
 * restart clears the clips' marks but does not look the paths up again.
 */
#include "character/AIControlTrackType.h"

#include <memory>
#include <string>
#include <vector>

#include "character/AIControlTrack.h"
#include "character/AIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TrackType.h"

namespace character {

namespace {

class AIControlRuntime final : public platform::TrackRuntime {
 public:
  AIControlRuntime(const platform::TimelineTrack& track, const platform::Scene* scene) {
    for (const platform::TimelineClip& c : track.clips) {
      AIControlClip clip;
      if (auto it = c.data.find("destination"); it != c.data.end() && it->is_string())
        clip.destination = it->get<std::string>();
      track_.clips.push_back(std::move(clip));
    }
    mixer_ = track_.CreateTrackMixer();
    // Without a scene, the clips get plain template copies; their destinations are empty, so the
    // mixer skips them.
    for (const AIControlClip& clip : track_.clips)
      behaviours_.push_back(scene ? clip.CreatePlayable(*scene) : clip.template_);
    inputs_.resize(behaviours_.size());
  }

  void OnGraphStart() override {
    for (AIControlBehaviour& b : behaviours_) b.OnGraphStart();
  }

  void ProcessFrame(platform::Object* bound, std::span<const float> weights) override {
    // Stops at the shorter list. An input that has never had a weight keeps its null behaviour,
    // which the mixer passes over.
    for (std::size_t i = 0; i < inputs_.size() && i < weights.size(); ++i)
      inputs_[i] = AIControlInput{weights[i], &behaviours_[i]};
    mixer_.ProcessFrame(bound, inputs_);
  }

 private:
  AIControlTrack track_;
  AIControlMixerBehaviour mixer_;
  std::vector<AIControlBehaviour> behaviours_;
  std::vector<AIControlInput> inputs_;
};

class AIControlTrackType final : public platform::TrackType {
 public:
  std::string_view Name() const override { return "AIControlTrack"; }

  // Returns the error text, or an empty string for good data. Unknown fields are reported before a
  // missing one: {"dest": "Door"} gives the unknown field "dest". Whether the path names a node is
  // not checked here.
  std::string CheckClip(const nlohmann::json& data) const override {
    if (!data.is_object()) return "expected an object with \"destination\"";
    for (auto it = data.begin(); it != data.end(); ++it)
      if (it.key() != "destination") return "unknown field \"" + it.key() + "\"; nearest: destination";
    auto d = data.find("destination");
    if (d == data.end()) return "missing \"destination\"";
    if (!d->is_string()) return "\"destination\" must be a path to a scene node";
    return {};
  }

  platform::Object* Resolve(platform::GameObject& object) const override {
    // Gives null when the object has no AIController, and the mixer then does nothing.
    return object.GetComponent<AIController>();
  }

  std::unique_ptr<platform::TrackRuntime> CreateRuntime(const platform::TimelineTrack& track,
                                                        const platform::Scene* scene) const override {
    return std::make_unique<AIControlRuntime>(track, scene);
  }
};

}  // namespace

// One shared instance is enough, as the type has no data of its own; what changes during play
// lives in the runtimes.
void RegisterAIControlTrackType() { platform::RegisterTrackType(std::make_shared<AIControlTrackType>()); }

}  // namespace character
