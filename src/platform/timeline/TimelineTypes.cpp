/*
 * Describes the director, its bindings and its signals to the content registry, so that content
 * can set their fields and call the playback operations. The attached check reads the named
 * timeline through TimelineSystem and compares the director's bindings with its tracks. Problems
 * are collected as text that starts with the path of the field at fault.
 */
#include "platform/timeline/TimelineTypes.h"

#include "platform/content/Registry.h"
#include "platform/timeline/Director.h"
#include "platform/timeline/TimelineSystem.h"

namespace platform {

void RegisterTimelineTypes(Registry& registry) {
  registry.Enum<DirectorUpdateMode>("DirectorUpdateMode",
                                    {{"Scaled", DirectorUpdateMode::Scaled}, {"Unscaled", DirectorUpdateMode::Unscaled}});
  registry.Record<TimelineBinding>("TimelineBinding")
      .Field("track", &TimelineBinding::track)
      .Field("object", &TimelineBinding::object);
  registry.Record<DirectorSignal>("DirectorSignal")
      .Field("signal", &DirectorSignal::signal)
      .Field("events", &DirectorSignal::events);
  registry.Component<Director>("Director")
      .Field("timeline", &Director::timeline)
      .Field("playOnAwake", &Director::playOnAwake)
      .Field("updateMode", &Director::updateMode)
      .Field("bindings", &Director::bindings)
      .Field("signals", &Director::signals)
      .Field("played", &Director::played)
      .Field("paused", &Director::paused)
      .Field("stopped", &Director::stopped)
      .Op("Play", &Director::Play)
      .Op("Pause", &Director::Pause)
      .Op("Resume", &Director::Resume)
      .Op("Stop", &Director::Stop)
      .Check([](const Director& d, std::vector<std::string>& problems) {
        // The timeline must read, and every binding must name one of its tracks.
        if (d.timeline.empty()) {
          problems.push_back("Director.timeline: no timeline named");
          return;
        }
        // The content folder comes from the engine, so without one the check ends after requiring
        // a name.
        if (!Engine::HasCurrent()) return;
        std::string error;
        // This uses the system's cache, so directors sharing a timeline share one read.
        auto asset = TimelineSystem::Of(Engine::Current()).Timeline(d.timeline, error);
        if (!asset) {
          problems.push_back("Director.timeline: " + error);
          return;
        }
        // Bad bindings do not end the loop, so one check reports them all. The index counts from
        // 0: an unknown track in the second binding is reported at Director.bindings/1/track.
        for (std::size_t i = 0; i < d.bindings.size(); ++i) {
          const std::string& track = d.bindings[i].track;
          if (asset->FindTrack(track)) continue;
          problems.push_back("Director.bindings/" + std::to_string(i) + "/track: timeline \"" + d.timeline +
                             "\" has no track \"" + track + "\"" + NearestSuffix(track, asset->TrackNames()));
        }
      });
}

}  // namespace platform
