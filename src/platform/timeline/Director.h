// The director: plays one timeline asset on the objects bound to its tracks.
//
// Evaluated once a frame in the animation phase, before the animators, so
// the states it sets are played in the same frame; the camera rig composes
// the view it chose after the late-frame moments. The first evaluation after
// Play is at time 0; each later one advances time by the frame's scaled (or,
// with updateMode Unscaled, real) delta. Signals fire once per run each, when
// an evaluation reaches or passes their time, so a jump (SetTime to the end,
// a long frame) fires every signal it jumped. Disabling the director stops it.
//
// Bindings are by track name: the scene's bindings, then any SetBinding from
// code (the player's animator for "Player", the camera brain for "Camera").
// What a binding means follows the track: activation switches the object,
// animation plays states on its Animator (handing back to the animator's own
// graph after the last clip), transform places its node, camera shows
// virtual cameras through its CameraBrain, audio plays on its AudioSource,
// and a custom track gets what its type resolves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/timeline/Timeline.h"

namespace platform {

class GameObject;
class TimelineSystem;
class TrackRuntime;
class VirtualCamera;

enum class DirectorState : int { Stopped = 0, Playing = 1, Paused = 2 };
enum class DirectorUpdateMode : int { Scaled = 0, Unscaled = 1 };

struct TimelineBinding {
  std::string track;
  Ref<GameObject> object;
};

// A signal's calls: every signal of the timeline with this name runs them.
struct DirectorSignal {
  std::string signal;
  EventList events;
};

class Director final : public Behaviour {
 public:
  Director();
  ~Director() override;

  std::string timeline;  // content/timelines/NAME.json
  bool playOnAwake = false;
  DirectorUpdateMode updateMode = DirectorUpdateMode::Scaled;
  std::vector<TimelineBinding> bindings;
  std::vector<DirectorSignal> signals;
  EventList played;
  EventList paused;
  EventList stopped;

  // ---- The asset -------------------------------------------------------------
  // Loads `timeline` when needed; null (logged once) when it cannot be read.
  const TimelineAsset* Asset();
  void SetAsset(std::shared_ptr<const TimelineAsset> asset);

  // ---- Bindings -------------------------------------------------------------------
  // Binds a track to an object or a component (null unbinds); effective at once.
  // An unknown track name is logged and ignored.
  void SetBinding(std::string_view track, Object* target);
  Object* GetBinding(std::string_view track) const;

  // ---- Playing ------------------------------------------------------------------
  // From time 0; a paused director resumes; a playing one goes on.
  void Play();
  void Pause();
  void Resume();
  // Hands everything back, time to 0.
  void Stop();
  DirectorState State() const { return state_; }
  double Time() const { return time_; }
  // Clamped to 0..duration. A playing director goes on from there: its next
  // evaluation fires every signal up to the time it reaches, and a jump back
  // re-arms the signals after the new time.
  void SetTime(double t);
  double Duration() const;

  // One evaluation at the current time, without advancing (the timeline phase calls Tick).
  void Evaluate();
  void Tick(float scaledDt, float unscaledDt);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct TrackRun {
    const TimelineTrack* track = nullptr;
    Ref<Object> bound;          // what SetBinding or the scene gave
    Ref<Object> target;         // what the track drives
    std::vector<float> weights;  // per clip, this evaluation
    std::vector<Ref<VirtualCamera>> cameras;  // camera track: per clip
    std::vector<char> fired;     // signal track: per signal, this run
    std::unique_ptr<TrackRuntime> runtime;
    int activeClip = -1;         // animation/audio: the clip in charge
    bool lastActive = false;     // activation: the state set last
    bool touched = false;        // the track has driven its target this run
    bool wasActive = false;      // activation: the object's state at play
    Vec3 basePosition{0};
    Quat baseRotation{1, 0, 0, 0};
    std::string handBackState;   // animation: the state the animator played before
    float baseVolume = 1;
  };

  void Build();
  void Resolve(TrackRun& run);
  void StartRun();
  void EvaluateAt(double t, double from, bool fireFromStart);
  void EvaluateTrack(TrackRun& run, double t);
  void FireSignals(TrackRun& run, double from, double to, bool inclusiveFrom);
  void FireSignal(const std::string& name);
  void HandBack();
  void Finish();

  std::shared_ptr<const TimelineAsset> asset_;
  bool assetTried_ = false;
  std::vector<TrackRun> runs_;
  DirectorState state_ = DirectorState::Stopped;
  double time_ = 0;
  double evaluated_ = 0;       // the time of the last evaluation in this run
  bool firstEvaluation_ = false;
  std::uint32_t run_ = 0;      // counts the runs Play started
  TimelineSystem* system_ = nullptr;
};

}  // namespace platform
