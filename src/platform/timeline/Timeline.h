// Timeline assets: content/timelines/NAME.json, a length of time with named
// tracks whose clips switch, animate, place, film, sound and signal whatever
// a director binds to each track.
//
//   { "duration": 6, "wrap": "none",
//     "tracks": [
//       { "name": "Door", "type": "activation", "clips": [{ "start": 0, "duration": 2 }] },
//       { "name": "Player", "type": "animation",
//         "clips": [{ "start": 0, "duration": 3, "blendIn": 0.25, "blendOut": 0.25, "state": "Wave" }] },
//       { "name": "Crate", "type": "transform", "relative": true,
//         "clips": [{ "start": 1, "duration": 2, "keys": [
//             { "time": 0, "position": [0, 0, 0] },
//             { "time": 2, "position": [0, 0, 4], "rotation": [0, 90, 0], "ease": "InOutSine" }] }] },
//       { "name": "Camera", "type": "camera", "clips": [{ "start": 0, "duration": 4, "camera": "Shots/Wide" }] },
//       { "name": "Radio", "type": "audio", "clips": [{ "start": 0, "duration": 2, "clip": "beep" }] },
//       { "name": "Cues", "type": "signal", "signals": [{ "time": 5.9, "signal": "End" }] },
//       { "name": "Follower", "type": "AIControlTrack", "clips": [{ "start": 1, "duration": 1,
//         "data": { "destination": "Marks/Door" } }] } ] }
//
// Times are seconds. A clip's weight rises over blendIn and falls over
// blendOut; where two clips of a track overlap, the overlap is the blend
// between them. A clip's local time runs at `speed`.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class TrackType;

// What happens when a playing director reaches the end.
enum class TimelineWrap : int {
  Hold = 0,  // stays on the last frame, still playing, until stopped
  None = 1,  // evaluates the last frame and stops
  Loop = 2,  // starts over
};

enum class TrackKind : int { Activation, Animation, Transform, Camera, Audio, Signal, Custom };

// What an activation track leaves its object as when the director stops.
enum class PostPlayback : int { LeaveAsIs, Active, Inactive, Revert };

struct TransformKey {
  double time = 0;  // in the clip's local time
  bool hasPosition = false;
  bool hasRotation = false;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Ease ease = Ease::Linear;  // of the segment arriving at this key
};

struct TimelineClip {
  double start = 0;
  double duration = 0;
  double blendIn = 0;
  double blendOut = 0;
  double speed = 1;
  // The blends actually used: the authored ones, or the overlap with a neighbour when longer.
  double mixIn = 0;
  double mixOut = 0;

  std::string state;          // animation: the state played
  int layer = 0;              // animation
  std::string camera;         // camera: the path of a virtual camera in the director's scene
  std::string clip;           // audio: the clip's name
  std::vector<TransformKey> keys;  // transform, sorted by time
  nlohmann::json data;        // custom track types

  double End() const { return start + duration; }
};

struct TimelineSignal {
  double time = 0;
  std::string signal;
};

struct TimelineTrack {
  std::string name;
  TrackKind kind = TrackKind::Activation;
  std::string typeName;              // as written ("activation", "AIControlTrack")
  const TrackType* custom = nullptr;  // for TrackKind::Custom
  bool relative = false;              // transform: keys are offsets from the pose at play
  PostPlayback postPlayback = PostPlayback::LeaveAsIs;  // activation
  std::vector<TimelineClip> clips;    // sorted by start
  std::vector<TimelineSignal> signals;  // sorted by time
};

struct TimelineAsset {
  std::string name;
  double duration = 0;
  TimelineWrap wrap = TimelineWrap::Hold;
  std::vector<TimelineTrack> tracks;

  const TimelineTrack* FindTrack(std::string_view trackName) const;
  std::vector<std::string> TrackNames() const;
};

// The weight of `clip` at timeline time `t` (0 outside it): 1 in its middle,
// rising over its mix-in and falling over its mix-out. A clip that ends where
// the timeline ends still counts at the timeline's very end.
float ClipWeight(const TimelineClip& clip, double t, double timelineDuration);
// Local time of `clip` at timeline time `t`.
inline double ClipLocalTime(const TimelineClip& clip, double t) { return (t - clip.start) * clip.speed; }

// Reads a timeline from JSON text. On failure returns null and sets `error` to
// "FILE: /json/pointer: what is wrong", with the nearest valid names where a
// name is unknown.
std::shared_ptr<const TimelineAsset> ReadTimeline(std::string_view text, const std::string& file, std::string& error);
std::shared_ptr<const TimelineAsset> ReadTimelineFile(const std::string& path, std::string& error);

}  // namespace platform
