// Timeline files from any bytes: read or refused with a message, never a crash;
// what is read keeps clips inside the timeline and blends inside their clips.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game_types.h"
#include "platform/content/Registry.h"
#include "platform/timeline/Timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The game's track types (the navigation track) are registered with its content types.
  static platform::Registry* registry = [] {
    auto* r = new platform::Registry();
    RegisterGameTypes(*r);
    return r;
  }();
  (void)registry;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto timeline = platform::ReadTimeline(text, "fuzz.json", error);
  if (!timeline) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  for (const platform::TimelineTrack& track : timeline->tracks) {
    for (const platform::TimelineClip& clip : track.clips) {
      if (!(clip.duration > 0) || clip.End() > timeline->duration + 1e-6) __builtin_trap();
      for (double t = clip.start; t <= clip.End(); t += clip.duration / 4) {
        const float w = platform::ClipWeight(clip, t, timeline->duration);
        if (!(w >= 0 && w <= 1)) __builtin_trap();
      }
    }
  }
  return 0;
}
