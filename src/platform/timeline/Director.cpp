/*
 * Drives the objects bound to a timeline's tracks, frame by frame. Build makes one TrackRun per
 * track, Resolve turns each binding into the object the track can drive, Play resets the runs, and
 * Tick moves the time before Evaluate applies it, signals after the other tracks. The touched flag
 * links these steps: EvaluateTrack sets it on taking a target over, and HandBack deals only with
 * runs that still carry it. Signals and activation switches can call back into the director, so
 * its state is read again after them. The runs point into the tracks of asset_, so replacing the
 * asset means rebuilding them.
 */
#include "platform/timeline/Director.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/timeline/TimelineSystem.h"
#include "platform/timeline/TrackType.h"

namespace platform {

namespace {

// Seconds of tolerance for rounding in clip ends: a clip ending at 0.7999999999999999 still counts
// as reaching a duration of 0.8.
constexpr double kEndSlack = 1e-9;

// Inside the clip at t; a clip that reaches the timeline's end holds its last frame there.
bool Inside(const TimelineClip& clip, double t, double duration) {
  // The range is half open: a clip from 1 to 3 holds 1 but not 3, so a clip that starts at 3 takes
  // over without both being inside.
  if (t < clip.start) return false;
  if (t < clip.End()) return true;
  return t <= clip.End() + kEndSlack && clip.End() >= duration - kEndSlack;
}

// The keys on either side of `local` among those that carry the channel
// (`has`), mixed by the later key's ease; before the first or after the last
// key the nearest one holds, with no key the fallback.
template <class Value, class Mix>
Value SampleChannel(const std::vector<TransformKey>& keys, double local, Value fallback,
                    bool TransformKey::*has, Value TransformKey::*value, Mix mix) {
  // Each channel skips the keys that lack it. With positions at 0 and 2 and only a rotation at 1,
  // the position at 1 is mixed halfway between the keys at 0 and 2.
  const TransformKey* before = nullptr;
  const TransformKey* after = nullptr;
  for (const TransformKey& k : keys) {
    if (!(k.*has)) continue;
    // Of several keys at the same time the last one wins once that time is reached, which gives a
    // hard step.
    if (k.time <= local) {
      before = &k;
    } else {
      after = &k;
      // Stopping at the first later key relies on the keys being in time order, which ReadKeys
      // enforces.
      break;
    }
  }
  if (!before && !after) return fallback;
  if (!before) return after->*value;
  if (!after) return before->*value;
  const double span = after->time - before->time;
  // Here before->time <= local < after->time, so the span is positive; the test only guards the
  // division. Keys at 1 and 3 with local 1.5 give u = 0.25.
  const float u = span > 0 ? static_cast<float>((local - before->time) / span) : 1.0f;
  return mix(before->*value, after->*value, Evaluate(after->ease, u));
}

// The mix is unclamped, so an ease value above 1 carries the position past the later key.
Vec3 SamplePosition(const std::vector<TransformKey>& keys, double local, Vec3 fallback) {
  return SampleChannel(keys, local, fallback, &TransformKey::hasPosition, &TransformKey::position,
                       [](Vec3 a, Vec3 b, float u) { return LerpUnclamped(a, b, u); });
}

Quat SampleRotation(const std::vector<TransformKey>& keys, double local, Quat fallback) {
  return SampleChannel(keys, local, fallback, &TransformKey::hasRotation, &TransformKey::rotation,
                       [](Quat a, Quat b, float u) { return Slerp(a, b, u); });
}

// Gives null for a null pointer and for an object that is neither a GameObject nor a Component.
GameObject* OwnerOf(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->Owner();
  return nullptr;
}

// The bound object itself is tried first, so binding one particular component drives that one, and
// only otherwise is its owner searched. That lets a binding name the GameObject or any component
// on it.
template <class T>
T* Find(Object* o) {
  if (auto* t = dynamic_cast<T*>(o)) return t;
  GameObject* go = OwnerOf(o);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// Defined here rather than in the header because TrackRun owns a TrackRuntime through unique_ptr,
// and the header only forward-declares that type.
Director::Director() = default;
Director::~Director() = default;

// ---- The asset ----------------------------------------------------------------------

const TimelineAsset* Director::Asset() {
  // Without a current engine no attempt is recorded, so a later call can still load the asset.
  if (!asset_ && !assetTried_ && !timeline.empty() && Engine::HasCurrent()) {
    // Set before loading, so a timeline that fails is neither read nor logged again on each call.
    assetTried_ = true;
    std::string error;
    auto asset = TimelineSystem::Of(Engine::Current()).Timeline(timeline, error);
    if (!asset) {
      LogError("Director on " + Owner().Name() + " cannot play timeline \"" + timeline + "\": " + error);
      return nullptr;
    }
    asset_ = std::move(asset);
    Build();
  }
  return asset_.get();
}

void Director::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
  // Has to come before the swap: HandBack reads run.track, which points into the old asset.
  if (state_ != DirectorState::Stopped) Stop();
  asset_ = std::move(asset);
  // Marks the asset as settled, so even a null one is not replaced by loading `timeline` by name.
  assetTried_ = true;
  Build();
}

double Director::Duration() const { return asset_ ? asset_->duration : 0; }

// Rebuilds the runs from nothing and applies only the scene's bindings. Targets given through
// SetBinding are lost when SetAsset brings a new asset and have to be set again.
void Director::Build() {
  runs_.clear();
  if (!asset_) return;
  runs_.resize(asset_->tracks.size());
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    TrackRun& run = runs_[i];
    run.track = &asset_->tracks[i];
    // Sized once per clip here, so EvaluateTrack can index weights and cameras by clip number
    // without checks.
    run.weights.assign(run.track->clips.size(), 0.0f);
    run.cameras.assign(run.track->clips.size(), Ref<VirtualCamera>{});
    run.fired.assign(run.track->signals.size(), 0);
  }
  // Applied in order, so the later of two bindings for one track wins.
  for (const TimelineBinding& b : bindings) {
    auto it = std::find_if(runs_.begin(), runs_.end(), [&](const TrackRun& r) { return r.track->name == b.track; });
    if (it == runs_.end()) {
      LogWarning("The timeline \"" + timeline + "\" has no track \"" + b.track + "\" to bind", Owner().Name());
      continue;
    }
    it->bound = Ref<Object>(b.object.Get());
    Resolve(*it);
  }
}

// ---- Bindings -----------------------------------------------------------------------

void Director::SetBinding(std::string_view track, Object* target) {
  // Makes sure the runs exist; otherwise a binding set before the first Play would find no track.
  Asset();
  for (TrackRun& run : runs_) {
    if (run.track->name != track) continue;
    if (state_ != DirectorState::Stopped && run.touched) {
      // The old target is let go of as a stop would.
      run.touched = false;
    }
    run.bound = target;
    Resolve(run);
    return;
  }
  LogWarning("The timeline \"" + timeline + "\" has no track \"" + std::string(track) + "\" to bind", Owner().Name());
}

// Does not load the asset, so it gives null for each name until something else has loaded it.
Object* Director::GetBinding(std::string_view track) const {
  for (const TrackRun& run : runs_)
    if (run.track->name == track) return run.bound.Get();
  return nullptr;
}

// Turns what was bound into the kind of object the track drives. An empty binding clears the
// target silently, while a bound object that does not fit is logged. HandBack casts the target by
// track kind without checking, so each case here must yield the type that HandBack expects.
void Director::Resolve(TrackRun& run) {
  Object* o = run.bound.Get();
  Object* target = nullptr;
  if (o) {
    switch (run.track->kind) {
      case TrackKind::Activation:
        target = OwnerOf(o);
        break;
      case TrackKind::Animation:
        target = Find<Animator>(o);
        break;
      case TrackKind::Transform:
        if (auto* t = dynamic_cast<Transform*>(o)) {
          target = t;
        } else if (GameObject* go = OwnerOf(o)) {
          target = &go->Node();
        }
        break;
      case TrackKind::Camera:
        target = Find<CameraBrain>(o);
        break;
      case TrackKind::Audio:
        target = Find<AudioSource>(o);
        break;
      case TrackKind::Signal:
        target = o;
        break;
      case TrackKind::Custom:
        // A GameObject or its Transform stands for the whole object, and the track type picks what
        // it needs from it; another component is passed on as bound.
        if (dynamic_cast<GameObject*>(o) || dynamic_cast<Transform*>(o)) {
          target = run.track->custom->Resolve(*OwnerOf(o));
        } else {
          target = o;
        }
        break;
    }
    if (!target)
      LogWarning("Track \"" + run.track->name + "\" of timeline \"" + timeline + "\" cannot drive \"" +
                     OwnerOf(o)->Name() + "\"",
                 Owner().Name());
  }
  run.target = target;
}

// ---- Playing -------------------------------------------------------------------------

void Director::Play() {
  if (state_ == DirectorState::Paused) {
    Resume();
    return;
  }
  if (state_ == DirectorState::Playing) return;
  // With no asset the director stays Stopped and `played` is not invoked.
  if (!Asset()) return;
  StartRun();
  // Gives this run its own number, by which Tick can tell a restart from the run it was ending.
  ++run_;
  state_ = DirectorState::Playing;
  time_ = 0;
  evaluated_ = 0;
  firstEvaluation_ = true;
  // Invoked last, so a handler sees a playing director at time 0 and can pause or stop it.
  played.Invoke();
}

// Clears what the last run left behind. Targets and cameras are looked up again here, so objects
// added to the scene since the last run are found.
void Director::StartRun() {
  const Scene* scene = Owner().Scene();
  for (TrackRun& run : runs_) {
    Resolve(run);
    std::fill(run.fired.begin(), run.fired.end(), 0);
    run.activeClip = -1;
    run.touched = false;
    if (run.track->kind == TrackKind::Camera) {
      for (std::size_t c = 0; c < run.track->clips.size(); ++c) {
        run.cameras[c].Reset();
        std::string_view path = run.track->clips[c].camera;
        // The "@/" prefix is not part of the path FindPath receives: "@/Shots/Wide" is looked up
        // as "Shots/Wide".
        if (path.starts_with("@/")) path.remove_prefix(2);
        GameObject* go = scene ? scene->FindPath(path) : nullptr;
        VirtualCamera* cam = go ? go->GetComponent<VirtualCamera>() : nullptr;
        if (!cam)
          LogWarning("Camera track \"" + run.track->name + "\" finds no virtual camera at \"" + std::string(path) + "\"",
                     Owner().Name());
        run.cameras[c] = cam;
      }
    }
    if (run.track->kind == TrackKind::Custom) {
      // The runtime is created once and kept for later runs until Build clears the runs, whereas
      // OnGraphStart is called at each Play.
      if (!run.runtime) run.runtime = run.track->custom->CreateRuntime(*run.track, scene);
      if (run.runtime) run.runtime->OnGraphStart();
    }
  }
}

void Director::Pause() {
  if (state_ != DirectorState::Playing) return;
  // Nothing is handed back: the targets keep their state and the runs stay touched, so Resume goes
  // on from the same time.
  state_ = DirectorState::Paused;
  paused.Invoke();
}

void Director::Resume() {
  if (state_ != DirectorState::Paused) return;
  state_ = DirectorState::Playing;
  // The same event list as in Play, so its handlers run for a resume too.
  played.Invoke();
}

void Director::Stop() {
  if (state_ == DirectorState::Stopped) return;
  Finish();
}

// Shared by Stop and by a timeline that runs out. The events come last, so a `stopped` handler
// sees the director at rest and may call Play at once.
void Director::Finish() {
  HandBack();
  state_ = DirectorState::Stopped;
  time_ = 0;
  evaluated_ = 0;
  stopped.Invoke();
}

// NaN and infinities become 0. With a duration of 10, 12 becomes 10 and -1 becomes 0; before an
// asset is loaded the duration is 0, and so is the result. Play sets the time to 0 again, so a
// start time has to be set after it.
void Director::SetTime(double t) {
  const double d = Duration();
  time_ = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, d);
}

void Director::Tick(float scaledDt, float unscaledDt) {
  if (state_ != DirectorState::Playing || !asset_) return;
  // The first tick adds no delta, so the frame at time 0 is shown however long the frame took.
  if (firstEvaluation_) {
    firstEvaluation_ = false;
    Evaluate();
    return;
  }
  const double d = asset_->duration;
  time_ += updateMode == DirectorUpdateMode::Unscaled ? unscaledDt : scaledDt;
  if (time_ < d) {
    Evaluate();
    return;
  }
  switch (asset_->wrap) {
    // The director stays Playing at the end and evaluates there on each tick until it is stopped
    // or moved.
    case TimelineWrap::Hold:
      time_ = d;
      Evaluate();
      break;
    case TimelineWrap::None: {
      // The state alone cannot show a restart: a signal that calls Stop and then Play leaves it
      // Playing, but with a higher run_.
      const std::uint32_t run = run_;
      time_ = d;
      Evaluate();
      // A signal at the end that played the timeline again started a new run, which goes on.
      if (state_ == DirectorState::Playing && run_ == run) Finish();
      break;
    }
    case TimelineWrap::Loop: {
      // With a duration of 10, a tick from 9.75 by 0.5 reaches 10.25 and wraps to 0.25. Signals up
      // to 10 fire first, then the flags are cleared so the new lap can fire its own.
      const double wrapped = std::fmod(time_, d);
      // The end of this lap, its signals included, then the next lap from its start.
      time_ = d;
      for (TrackRun& run : runs_)
        if (run.track->kind == TrackKind::Signal) FireSignals(run, 0, d, true);
      for (TrackRun& run : runs_) std::fill(run.fired.begin(), run.fired.end(), 0);
      time_ = wrapped;
      Evaluate();
      break;
    }
  }
}

void Director::Evaluate() {
  if (!asset_) return;
  const double t = time_;
  // Signals last, so what they do sees this frame's placements and states.
  for (TrackRun& run : runs_) {
    if (run.track->kind == TrackKind::Signal) continue;
    EvaluateTrack(run, t);
    // A track's switch may have stopped the director (its node switched off):
    // what it handed back is not taken again by the tracks after it.
    if (state_ == DirectorState::Stopped) return;
  }
  for (TrackRun& run : runs_) {
    if (run.track->kind != TrackKind::Signal) continue;
    FireSignals(run, evaluated_, t, true);
    // A signal is fired once per run; one ahead of a backward jump fires again when reached.
    for (std::size_t i = 0; i < run.fired.size(); ++i)
      if (run.track->signals[i].time > t) run.fired[i] = 0;
    // A signal may have stopped or restarted the director.
    if (state_ == DirectorState::Stopped || time_ != t) return;
  }
  evaluated_ = t;
}

// Fires what is due and not yet marked as fired, in list order, which is time order for assets
// read by ReadTimeline.
void Director::FireSignals(TrackRun& run, double /*from*/, double to, bool /*inclusive*/) {
  const auto& list = run.track->signals;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].time > to + kEndSlack || run.fired[i]) continue;
    // Marked before the call, so a handler that evaluates the director again does not fire the
    // same signal twice.
    run.fired[i] = 1;
    FireSignal(list[i].signal);
    if (state_ == DirectorState::Stopped) return;
  }
}

void Director::FireSignal(const std::string& name) {
  for (const DirectorSignal& s : signals)
    if (s.signal == name) s.events.Invoke();
}

// Applies one track at time t. Each kind drives its own type of target and does nothing when the
// target is missing or gone, apart from Custom, whose runtime is called even without a target.
void Director::EvaluateTrack(TrackRun& run, double t) {
  const TimelineTrack& track = *run.track;
  const double d = asset_->duration;
  for (std::size_t i = 0; i < track.clips.size(); ++i) run.weights[i] = ClipWeight(track.clips[i], t, d);
  // The clip in charge: the latest one the time is inside.
  int inside = -1;
  // Clips are sorted by start, so the last match started latest: with clips 0 to 4 and 3 to 6, the
  // second is in charge at 3.5.
  for (std::size_t i = 0; i < track.clips.size(); ++i)
    if (Inside(track.clips[i], t, d)) inside = static_cast<int>(i);

  switch (track.kind) {
    case TrackKind::Activation: {
      auto* go = dynamic_cast<GameObject*>(run.target.Get());
      if (!go) return;
      const bool active = inside >= 0;
      if (!run.touched) run.wasActive = go->ActiveSelf();
      // The object is switched only when the wanted state changes, so what other code sets in
      // between lasts until the next clip edge.
      if (!run.touched || active != run.lastActive) {
        // Recorded before SetActive: switching the object can disable this director, and the
        // HandBack that follows needs the flag to restore wasActive.
        run.touched = true;
        run.lastActive = active;
        go->SetActive(active);
      }
      return;
    }
    case TrackKind::Animation: {
      auto* animator = dynamic_cast<Animator*>(run.target.Get());
      if (!animator) return;
      int want = inside;
      double remaining = 0;
      if (want >= 0) {
        const TimelineClip& c = track.clips[static_cast<std::size_t>(want)];
        // Looking at the next clip is enough because clips are sorted by start.
        const bool followed = static_cast<std::size_t>(want) + 1 < track.clips.size() &&
                              track.clips[static_cast<std::size_t>(want) + 1].start < c.End();
        // Blending out with nothing after it: the animator's own graph takes over again.
        if (c.mixOut > 0 && t >= c.End() - c.mixOut && !followed) {
          // For a clip from 2 to 5 with a mixOut of 1, an evaluation at 4.25 starts the fade back
          // with 0.75 seconds left. activeClip then becomes -1, so later frames do not start the
          // fade again.
          remaining = c.End() - t;
          want = -1;
        }
      }
      if (want == run.activeClip) return;
      if (want >= 0) {
        const TimelineClip& c = track.clips[static_cast<std::size_t>(want)];
        if (!run.touched) {
          run.touched = true;
          run.handBackState.assign(animator->GetCurrentStateName(c.layer));
          // On animation tracks baseVolume holds the animator's speed, to be restored on the way
          // out.
          run.baseVolume = animator->Speed();
        }
        const double into = t - c.start;
        // Only the rest of the blend is used when the clip is entered late: a mixIn of 0.5 entered
        // 0.25 seconds in fades over 0.25.
        const double fade = c.mixIn > into ? c.mixIn - into : 0;
        animator->CrossFadeInFixedTime(c.state, static_cast<float>(fade), c.layer,
                                       static_cast<float>(ClipLocalTime(c, t)));
        animator->SetSpeed(static_cast<float>(c.speed));
        animator->SetHeldByTimeline(true);
      } else if (run.touched) {
        animator->SetHeldByTimeline(false);
        const int layer = run.activeClip >= 0 ? track.clips[static_cast<std::size_t>(run.activeClip)].layer : 0;
        if (!run.handBackState.empty())
          animator->CrossFadeInFixedTime(run.handBackState, static_cast<float>(remaining), layer);
        animator->SetSpeed(run.baseVolume);
        // The animator is already given back, so HandBack skips it, and a later clip saves its
        // state and speed afresh.
        run.touched = false;
      }
      run.activeClip = want;
      return;
    }
    case TrackKind::Transform: {
      auto* node = dynamic_cast<Transform*>(run.target.Get());
      if (!node || inside < 0) return;
      // The placement is saved when the first clip takes hold, not at Play, and stays the base for
      // relative clips throughout the run.
      if (!run.touched) {
        run.touched = true;
        run.basePosition = node->Position();
        run.baseRotation = node->Rotation();
      }
      Vec3 position = run.basePosition;
      Quat rotation = run.baseRotation;
      for (std::size_t i = 0; i < track.clips.size(); ++i) {
        const float w = run.weights[i];
        if (w <= 0 && static_cast<int>(i) != inside) continue;
        const TimelineClip& c = track.clips[i];
        const double local = ClipLocalTime(c, t);
        // The fallback serves keys without this channel: a zero offset keeps a relative clip at
        // the base, and otherwise the position mixed so far stays as it is.
        Vec3 p = SamplePosition(c.keys, local, track.relative ? Vec3(0) : position);
        Quat q = SampleRotation(c.keys, local, track.relative ? Quat(1, 0, 0, 0) : rotation);
        if (track.relative) {
          // Relative keys are offsets in the base's own frame, so a node turned at the start moves
          // along its turned axes.
          p = run.basePosition + run.baseRotation * p;
          q = run.baseRotation * q;
        }
        const float weight = static_cast<int>(i) == inside && w <= 0 ? 1.0f : w;
        position = Lerp(position, p, weight);
        rotation = Slerp(rotation, q, weight);
      }
      node->SetPositionAndRotation(position, rotation);
      return;
    }
    case TrackKind::Camera: {
      auto* brain = dynamic_cast<CameraBrain*>(run.target.Get());
      if (!brain) return;
      int first = -1;
      int second = -1;
      for (std::size_t i = 0; i < track.clips.size(); ++i) {
        if (!Inside(track.clips[i], t, d)) continue;
        if (first < 0) {
          first = static_cast<int>(i);
        } else {
          second = static_cast<int>(i);
        }
      }
      if (first < 0) {
        // The override is cleared once, on leaving the last shot, so that gaps do not clear one
        // set by others.
        if (run.touched) brain->ClearOverride();
        run.touched = false;
        return;
      }
      run.touched = true;
      // Two shots overlap, so the later one's weight leads from the first to the second: 0.25
      // means a quarter of the way.
      if (second >= 0) {
        brain->SetOverride(run.cameras[static_cast<std::size_t>(first)].Get(),
                           run.cameras[static_cast<std::size_t>(second)].Get(),
                           run.weights[static_cast<std::size_t>(second)]);
      } else {
        const float w = track.clips[static_cast<std::size_t>(first)].mixIn > 0 ||
                                track.clips[static_cast<std::size_t>(first)].mixOut > 0
                            ? run.weights[static_cast<std::size_t>(first)]
                            : 1.0f;
        // Blending in or out of a lone shot mixes it with the camera the game would show.
        VirtualCamera* shot = run.cameras[static_cast<std::size_t>(first)].Get();
        VirtualCamera* game = w < 1 ? CameraRig::Of(Engine::Current()).HighestPriority() : nullptr;
        brain->SetOverride(game == shot ? nullptr : game, shot, w);
      }
      return;
    }
    case TrackKind::Audio: {
      auto* source = dynamic_cast<AudioSource*>(run.target.Get());
      if (!source) return;
      // Playback starts or stops only when the clip in charge changes; restarting it on each frame
      // would keep the sound at its beginning.
      if (inside != run.activeClip) {
        if (!run.touched) {
          run.touched = true;
          run.baseVolume = source->volume;
        }
        if (inside >= 0) {
          std::string error;
          const AudioClip* clip = Engine::Current().GetService<ClipCache>().Get(track.clips[static_cast<std::size_t>(inside)].clip, error);
          if (!clip) LogWarning("Audio track \"" + track.name + "\": " + error, Owner().Name());
          source->clip = clip;
          if (clip && source->IsActiveAndEnabled()) source->Play();
        } else {
          source->Stop();
        }
        // Recorded even when the clip could not be loaded, so the warning appears once per entry
        // rather than on each frame.
        run.activeClip = inside;
      }
      if (run.touched) {
        const bool blended = inside >= 0 && (track.clips[static_cast<std::size_t>(inside)].mixIn > 0 ||
                                             track.clips[static_cast<std::size_t>(inside)].mixOut > 0);
        // Computed from the saved volume, not the current one, so fades do not pile up: a base of
        // 0.8 at weight 0.5 gives 0.4, and a gap brings back 0.8.
        source->volume = run.baseVolume * (blended ? run.weights[static_cast<std::size_t>(inside)] : 1.0f);
      }
      return;
    }
    case TrackKind::Custom:
      if (run.runtime) {
        run.touched = true;
        run.runtime->ProcessFrame(run.target.Get(), run.weights);
      }
      return;
    case TrackKind::Signal:
      return;
  }
}

// Returns the targets still held by the run. Transform tracks fall under the default case, so
// their nodes stay where the last evaluation placed them.
void Director::HandBack() {
  for (TrackRun& run : runs_) {
    if (!run.touched) continue;
    // Cleared before the target is changed, so a nested stop set off by SetActive does not hand
    // this run back a second time.
    run.touched = false;
    Object* target = run.target.Get();
    if (!target) continue;
    switch (run.track->kind) {
      case TrackKind::Activation: {
        auto* go = static_cast<GameObject*>(target);
        switch (run.track->postPlayback) {
          case PostPlayback::Active:
            go->SetActive(true);
            break;
          case PostPlayback::Inactive:
            go->SetActive(false);
            break;
          case PostPlayback::Revert:
            go->SetActive(run.wasActive);
            break;
          case PostPlayback::LeaveAsIs:
            break;
        }
        break;
      }
      case TrackKind::Animation: {
        auto* animator = static_cast<Animator*>(target);
        // Read before activeClip is reset below, since the saved state belongs on the layer of the
        // clip that was playing.
        const int layer = run.activeClip >= 0 ? run.track->clips[static_cast<std::size_t>(run.activeClip)].layer : 0;
        if (!run.handBackState.empty()) animator->CrossFadeInFixedTime(run.handBackState, 0, layer);
        animator->SetSpeed(run.baseVolume);
        animator->SetHeldByTimeline(false);
        break;
      }
      case TrackKind::Camera:
        static_cast<CameraBrain*>(target)->ClearOverride();
        break;
      case TrackKind::Audio: {
        auto* source = static_cast<AudioSource*>(target);
        source->Stop();
        source->volume = run.baseVolume;
        break;
      }
      default:
        break;
    }
    run.activeClip = -1;
  }
}

// ---- Moments --------------------------------------------------------------------------

void Director::OnCreated() { Asset(); }

void Director::OnEnabled() {
  system_ = &TimelineSystem::Of(Engine::Current());
  system_->Register(*this);
  // Playing starts after registration, when system_ is already set.
  if (playOnAwake) Play();
}

void Director::OnDisabled() {
  // Stops while still registered, so the targets are returned before the system lets go of the
  // director.
  Stop();
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

}  // namespace platform
