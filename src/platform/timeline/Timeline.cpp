/*
 * Reads timeline JSON into an asset, or gives null and an error naming the file and the place in
 * it. ReadTimeline goes down through tracks, clips and keys, with Reader checking the values; the
 * first problem throws ReadFailure, which ReadTimeline turns into the error text. Clips and
 * signals are sorted by time after reading, and overlaps between neighbouring clips become mix
 * times, from which ClipWeight works out how strongly a clip counts at a given moment. Playback
 * relies on that order and on durations above 0.
 */
#include "platform/timeline/Timeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/content/Registry.h"
#include "platform/timeline/TrackType.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// A type of its own, so ReadTimeline can tell a refused value, whose message is already complete,
// from an exception of the JSON library.
struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Checks values and reports where they are wrong. The `ptr` arguments carry the path to the value,
// such as /tracks/0/clips/2/start. Only a reference to the file name is kept, so that string has
// to outlive the Reader.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  // Never returns, which lets functions with a result, such as Choice, end in a call to it.
  [[noreturn]] void Fail(const std::string& ptr, const std::string& message) const {
    throw ReadFailure(file_ + ": " + (ptr.empty() ? "/" : ptr) + ": " + message);
  }

  // Refuses keys that are not in `known`, naming the nearest.
  void OnlyKeys(const Json& j, const std::string& ptr, const std::vector<std::string>& known) const {
    // The value must already be known to be an object. A misspelt "blendin" is refused here
    // instead of quietly leaving blendIn at 0.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
      Fail(ptr + "/" + it.key(), "unknown field \"" + it.key() + "\"" + NearestSuffix(it.key(), known));
    }
  }

  // Returns the same reference, so a check can wrap the expression that fetches the value.
  const Json& Object(const Json& j, const std::string& ptr) const {
    if (!j.is_object()) Fail(ptr, "expected an object, found " + JsonTypeName(j));
    return j;
  }

  // The fallback is returned without a range check. The minimum is included, so with a minimum of
  // 0 a caller that needs more than 0 has to test for it itself.
  double Number(const Json& j, const std::string& key, const std::string& ptr, double fallback, double min,
                bool required = false) const {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Fail(ptr, "missing \"" + key + "\"");
      return fallback;
    }
    if (!it->is_number()) Fail(ptr + "/" + key, "expected a number, found " + JsonTypeName(*it));
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < min || v > 1e6)
      Fail(ptr + "/" + key, "expected a number from " + Format(min) + " to 1000000, found " + it->dump());
    return v;
  }

  std::string Text(const Json& j, const std::string& key, const std::string& ptr, bool required) const {
    auto it = j.find(key);
    if (it == j.end()) {
      // Required means present, not filled: an empty string passes, and an optional field that is
      // missing looks the same as an empty one.
      if (required) Fail(ptr, "missing \"" + key + "\"");
      return {};
    }
    if (!it->is_string()) Fail(ptr + "/" + key, "expected a string, found " + JsonTypeName(*it));
    return it->get<std::string>();
  }

  bool Bool(const Json& j, const std::string& key, const std::string& ptr) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_boolean()) Fail(ptr + "/" + key, "expected true or false, found " + JsonTypeName(*it));
    return it->get<bool>();
  }

  // Unlike Number, this sets no lower or upper limit, so negative positions and angles are
  // accepted.
  Vec3 Vector(const Json& j, const std::string& ptr) const {
    if (!j.is_array() || j.size() != 3) Fail(ptr, "expected an array of 3 numbers, found " + JsonTypeName(j));
    Vec3 v{0};
    for (int i = 0; i < 3; ++i) {
      const Json& e = j[static_cast<std::size_t>(i)];
      if (!e.is_number() || !std::isfinite(e.get<double>()))
        Fail(ptr + "/" + std::to_string(i), "expected a number, found " + JsonTypeName(e));
      v[i] = e.get<float>();
    }
    return v;
  }

  template <class E>
  E Choice(const Json& j, const std::string& key, const std::string& ptr,
           const std::vector<std::pair<std::string, E>>& values, E fallback) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Collected while searching, so the failure message can list or compare the names. A value
    // that is not a string matches none of them and is reported by its type.
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
      if (it->is_string() && it->get<std::string>() == name) return value;
      names.push_back(name);
    }
    const std::string found = it->is_string() ? "\"" + it->get<std::string>() + "\"" : JsonTypeName(*it);
    // A long list helps less than the names nearest to what was written.
    if (names.size() > 8 && it->is_string())
      Fail(ptr + "/" + key, "unknown " + key + " " + found + NearestSuffix(it->get<std::string>(), names));
    Fail(ptr + "/" + key, "expected one of " + JoinNames(names) + ", found " + found +
                              (it->is_string() ? NearestSuffix(it->get<std::string>(), names) : ""));
  }

 private:
  // Streams print 0 as "0", where std::to_string would give "0.000000".
  static std::string Format(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  const std::string& file_;
};

// The type names the format defines itself. Custom is left out because a custom track is written
// under its registered type's name.
const std::vector<std::pair<std::string, TrackKind>>& BuiltInKinds() {
  static const std::vector<std::pair<std::string, TrackKind>> kinds = {
      {"activation", TrackKind::Activation}, {"animation", TrackKind::Animation},
      {"transform", TrackKind::Transform},   {"camera", TrackKind::Camera},
      {"audio", TrackKind::Audio},           {"signal", TrackKind::Signal}};
  return kinds;
}

// The fields a clip may have: the shared ones, then those of the track's kind. Activation clips
// have only the shared ones.
std::vector<std::string> ClipKeys(TrackKind kind) {
  std::vector<std::string> keys = {"start", "duration", "blendIn", "blendOut", "speed"};
  switch (kind) {
    case TrackKind::Animation:
      keys.insert(keys.end(), {"state", "layer"});
      break;
    case TrackKind::Transform:
      keys.push_back("keys");
      break;
    case TrackKind::Camera:
      keys.push_back("camera");
      break;
    case TrackKind::Audio:
      keys.push_back("clip");
      break;
    case TrackKind::Custom:
      keys.push_back("data");
      break;
    default:
      break;
  }
  return keys;
}

// Appends the keys to the clip in file order. Key times are clip-local, and each key needs at
// least one channel.
void ReadKeys(const Reader& r, const Json& j, const std::string& ptr, TimelineClip& clip) {
  if (!j.is_array() || j.empty()) r.Fail(ptr, "expected an array of at least one key, found " + JsonTypeName(j));
  std::vector<std::pair<std::string, Ease>> eases;
  for (const EaseName& e : kEaseNames) eases.emplace_back(std::string(e.name), e.ease);
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string kp = ptr + "/" + std::to_string(i);
    const Json& k = r.Object(j[i], kp);
    r.OnlyKeys(k, kp, {"time", "position", "rotation", "ease"});
    TransformKey key;
    key.time = r.Number(k, "time", kp, 0, 0, true);
    if (auto p = k.find("position"); p != k.end()) {
      key.hasPosition = true;
      key.position = r.Vector(*p, kp + "/position");
    }
    if (auto p = k.find("rotation"); p != k.end()) {
      key.hasRotation = true;
      key.rotation = Euler(r.Vector(*p, kp + "/rotation"));
    }
    if (!key.hasPosition && !key.hasRotation) r.Fail(kp, "a key needs \"position\", \"rotation\" or both");
    key.ease = r.Choice(k, "ease", kp, eases, Ease::Linear);
    // Out-of-order keys are refused rather than sorted, since sampling stops at the first later
    // key. Equal times are allowed: keys at 1 with x = 0 and then x = 5 make x jump to 5 at time
    // 1.
    if (!clip.keys.empty() && key.time < clip.keys.back().time)
      r.Fail(kp + "/time", "keys must be in time order");
    clip.keys.push_back(key);
  }
}

// Needs the track's kind, and its custom type if it has one, to be set already, because they
// decide which fields are allowed and required.
TimelineClip ReadClip(const Reader& r, const Json& j, const std::string& ptr, const TimelineTrack& track,
                      double timelineDuration) {
  r.Object(j, ptr);
  r.OnlyKeys(j, ptr, ClipKeys(track.kind));
  TimelineClip clip;
  clip.start = r.Number(j, "start", ptr, 0, 0, true);
  clip.duration = r.Number(j, "duration", ptr, 0, 0, true);
  // Number lets 0 through; a clip of no length would never have a time inside it before its end.
  if (clip.duration <= 0) r.Fail(ptr + "/duration", "a clip must last longer than 0 seconds");
  // The tolerance keeps a clip meant to end exactly with the timeline from being refused over
  // rounding.
  if (clip.End() > timelineDuration + 1e-9)
    r.Fail(ptr, "the clip ends at " + std::to_string(clip.End()) + " s, after the timeline's duration");
  clip.blendIn = r.Number(j, "blendIn", ptr, 0, 0);
  clip.blendOut = r.Number(j, "blendOut", ptr, 0, 0);
  // In a clip of 2 seconds, blends of 1 and 1 are accepted, while 1.5 and 1 are refused.
  if (clip.blendIn + clip.blendOut > clip.duration + 1e-9)
    r.Fail(ptr, "blendIn and blendOut together are longer than the clip");
  clip.speed = r.Number(j, "speed", ptr, 1, 0);
  switch (track.kind) {
    case TrackKind::Animation:
      clip.state = r.Text(j, "state", ptr, true);
      // Read as a number and cut to an integer, so 1.7 becomes layer 1.
      clip.layer = static_cast<int>(r.Number(j, "layer", ptr, 0, 0));
      break;
    case TrackKind::Transform:
      // Tested first because operator[] on a const JSON object requires the key to exist.
      if (!j.contains("keys")) r.Fail(ptr, "missing \"keys\"");
      ReadKeys(r, j["keys"], ptr + "/keys", clip);
      break;
    case TrackKind::Camera:
      clip.camera = r.Text(j, "camera", ptr, true);
      break;
    case TrackKind::Audio:
      clip.clip = r.Text(j, "clip", ptr, true);
      break;
    case TrackKind::Custom: {
      // Missing data becomes an empty object, so the track type checks clips with and without it
      // in the same way.
      clip.data = j.contains("data") ? j["data"] : Json::object();
      const std::string problem = track.custom->CheckClip(clip.data);
      if (!problem.empty()) r.Fail(ptr + "/data", problem);
      break;
    }
    default:
      break;
  }
  return clip;
}

TimelineTrack ReadTrack(const Reader& r, const Json& j, const std::string& ptr, double duration) {
  r.Object(j, ptr);
  TimelineTrack track;
  track.name = r.Text(j, "name", ptr, true);
  if (track.name.empty()) r.Fail(ptr + "/name", "a track needs a name");
  track.typeName = r.Text(j, "type", ptr, true);
  bool known = false;
  // The built-in names are tried first, so a registered type of the same name would not be
  // reached.
  for (const auto& [name, kind] : BuiltInKinds()) {
    if (name == track.typeName) {
      track.kind = kind;
      known = true;
    }
  }
  if (!known) {
    track.custom = FindTrackType(track.typeName);
    if (!track.custom) {
      std::vector<std::string> names;
      for (const auto& entry : BuiltInKinds()) names.push_back(entry.first);
      for (auto& n : TrackTypeNames()) names.push_back(n);
      r.Fail(ptr + "/type", "unknown track type \"" + track.typeName + "\"" + NearestSuffix(track.typeName, names));
    }
    track.kind = TrackKind::Custom;
  }
  // The allowed fields depend on the kind, so "relative" on an audio track is an unknown field.
  // The reads of relative and postPlayback below therefore simply give their defaults on other
  // kinds.
  std::vector<std::string> keys = {"name", "type"};
  if (track.kind == TrackKind::Signal) {
    keys.push_back("signals");
  } else {
    keys.push_back("clips");
  }
  if (track.kind == TrackKind::Transform) keys.push_back("relative");
  if (track.kind == TrackKind::Activation) keys.push_back("postPlayback");
  r.OnlyKeys(j, ptr, keys);
  track.relative = r.Bool(j, "relative", ptr);
  track.postPlayback = r.Choice<PostPlayback>(j, "postPlayback", ptr,
                                              {{"leave", PostPlayback::LeaveAsIs},
                                               {"active", PostPlayback::Active},
                                               {"inactive", PostPlayback::Inactive},
                                               {"revert", PostPlayback::Revert}},
                                              PostPlayback::LeaveAsIs);
  if (track.kind == TrackKind::Signal) {
    auto it = j.find("signals");
    if (it == j.end()) return track;
    if (!it->is_array()) r.Fail(ptr + "/signals", "expected an array, found " + JsonTypeName(*it));
    for (std::size_t i = 0; i < it->size(); ++i) {
      const std::string sp = ptr + "/signals/" + std::to_string(i);
      const Json& s = r.Object((*it)[i], sp);
      r.OnlyKeys(s, sp, {"time", "signal"});
      TimelineSignal signal;
      signal.time = r.Number(s, "time", sp, 0, 0, true);
      // A signal exactly at the duration is accepted; playback reaches it when the timeline ends.
      if (signal.time > duration) r.Fail(sp + "/time", "the signal comes after the timeline's duration");
      signal.signal = r.Text(s, "signal", sp, true);
      track.signals.push_back(std::move(signal));
    }
    // Stable, so signals at the same time keep their file order, which is the order they fire in.
    std::stable_sort(track.signals.begin(), track.signals.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    return track;
  }
  auto it = j.find("clips");
  if (it == j.end()) return track;
  if (!it->is_array()) r.Fail(ptr + "/clips", "expected an array, found " + JsonTypeName(*it));
  for (std::size_t i = 0; i < it->size(); ++i)
    track.clips.push_back(ReadClip(r, (*it)[i], ptr + "/clips/" + std::to_string(i), track, duration));
  // The file may list clips in any order. Sorting comes before the overlap pass, which compares
  // only neighbours.
  std::stable_sort(track.clips.begin(), track.clips.end(),
                   [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
  for (std::size_t i = 0; i < track.clips.size(); ++i) {
    TimelineClip& c = track.clips[i];
    c.mixIn = c.blendIn;
    c.mixOut = c.blendOut;
    if (i > 0) {
      const TimelineClip& prev = track.clips[i - 1];
      // Clips from 0 to 4 and from 3 to 6 overlap by 1, so the first gets a mixOut and the second
      // a mixIn of at least 1. At 3.25 their weights are then 0.75 and 0.25.
      const double overlap = prev.End() - c.start;
      if (overlap > 0) {
        // Clips from 0 to 10 and from 2 to 5 give an overlap of 8, more than the second one's 3
        // seconds, and are refused: no time would be left for that clip alone.
        if (overlap >= c.duration || overlap >= prev.duration)
          r.Fail(ptr + "/clips", "a clip of \"" + track.name + "\" lies wholly over its neighbour");
        c.mixIn = std::max(c.mixIn, overlap);
      }
    }
    if (i + 1 < track.clips.size()) {
      // The limits on this overlap are checked on the next pass, when the following clip looks
      // back at this one.
      const double overlap = c.End() - track.clips[i + 1].start;
      if (overlap > 0) c.mixOut = std::max(c.mixOut, overlap);
    }
  }
  return track;
}

}  // namespace

// The pointer leads into the tracks vector, so it holds only while the asset lives and no track is
// added.
const TimelineTrack* TimelineAsset::FindTrack(std::string_view trackName) const {
  for (const TimelineTrack& t : tracks)
    if (t.name == trackName) return &t;
  return nullptr;
}

std::vector<std::string> TimelineAsset::TrackNames() const {
  std::vector<std::string> names;
  for (const TimelineTrack& t : tracks) names.push_back(t.name);
  return names;
}

// The lower of a rising and a falling ramp, limited to 0..1. A clip from 2 to 6 with mixIn 1 and
// mixOut 2 gives 0.25 at 2.25, 1 at 4 and 0.5 at 5.
float ClipWeight(const TimelineClip& clip, double t, double timelineDuration) {
  const double end = clip.End();
  if (t < clip.start) return 0;
  if (t >= end) {
    // The last frame of a timeline still shows the clips that reach its end.
    if (!(t <= end + 1e-9 && end >= timelineDuration - 1e-9)) return 0;
    // At the timeline's very end a clip that fades out has finished its fade, while one without a
    // fade still shows fully.
    return clip.mixOut > 0 ? 0.0f : 1.0f;
  }
  double w = 1;
  if (clip.mixIn > 0) w = std::min(w, (t - clip.start) / clip.mixIn);
  if (clip.mixOut > 0) w = std::min(w, (end - t) / clip.mixOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

std::shared_ptr<const TimelineAsset> ReadTimeline(std::string_view text, const std::string& file, std::string& error) {
  Reader r(file);
  try {
    // The last two arguments make the parser throw on bad input and refuse comments in the JSON.
    Json j = Json::parse(text.begin(), text.end(), nullptr, true, false);
    r.Object(j, "");
    r.OnlyKeys(j, "", {"duration", "wrap", "tracks"});
    auto asset = std::make_shared<TimelineAsset>();
    asset->name = file;
    asset->duration = r.Number(j, "duration", "", 0, 0, true);
    // Playback takes the time modulo the duration when looping, so a duration of 0 must not get
    // through.
    if (asset->duration <= 0) r.Fail("/duration", "a timeline must last longer than 0 seconds");
    asset->wrap = r.Choice<TimelineWrap>(
        j, "wrap", "", {{"hold", TimelineWrap::Hold}, {"none", TimelineWrap::None}, {"loop", TimelineWrap::Loop}},
        TimelineWrap::Hold);
    auto tracks = j.find("tracks");
    if (tracks == j.end()) r.Fail("", "missing \"tracks\"");
    if (!tracks->is_array()) r.Fail("/tracks", "expected an array, found " + JsonTypeName(*tracks));
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      const std::string ptr = "/tracks/" + std::to_string(i);
      TimelineTrack track = ReadTrack(r, (*tracks)[i], ptr, asset->duration);
      // Names have to be unique because bindings find a track by name and take the first match.
      if (asset->FindTrack(track.name)) r.Fail(ptr + "/name", "a second track named \"" + track.name + "\"");
      asset->tracks.push_back(std::move(track));
    }
    return asset;
  } catch (const ReadFailure& e) {
    error = e.what();
  } catch (const Json::exception& e) {
    error = file + ": not valid JSON: " + e.what();
  }
  return nullptr;
}

std::shared_ptr<const TimelineAsset> ReadTimelineFile(const std::string& path, std::string& error) {
  // Binary mode hands the parser the bytes as they are, with no newline conversion.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::ostringstream s;
  s << in.rdbuf();
  // The path doubles as the file name in messages and as the asset's name.
  return ReadTimeline(s.str(), path, error);
}

}  // namespace platform
