/*
 * Turns a foot's touch into a footprint and dust, or a splash, and a sound. EnterStep opens the
 * wait period through WaitForStep, has MakeLive replace inactive emitter templates, then casts a
 * ray for ground and, failing that, for water, and picks the effects and clip list by what was
 * hit. The wait is shared by the humanoid's feet, so a touch by one also holds back the other.
 */
#include "character/StepsManager.h"

#include "character/StepTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace character {

namespace {
constexpr float kProbeLength = 1.0f;

// Copies setting by setting: one that is not listed here keeps its default on the live copy.
void CopySettings(const platform::ParticleSystem& from, platform::ParticleSystem& to) {
  to.duration = from.duration;
  to.looping = from.looping;
  to.playOnAwake = from.playOnAwake;
  to.startLifetime = from.startLifetime;
  to.startSpeed = from.startSpeed;
  to.startSize = from.startSize;
  to.startRotation3D = from.startRotation3D;
  to.startColor = from.startColor;
  to.gravityModifier = from.gravityModifier;
  to.maxParticles = from.maxParticles;
  to.simulationSpace = from.simulationSpace;
  to.rateOverTime = from.rateOverTime;
  to.shapeAngle = from.shapeAngle;
  to.shapeRadius = from.shapeRadius;
}
}  // namespace

void StepsManager::OnEnabled() {
  // Deactivating the object ends the debounce routine before it could clear the flag.
  if (RoutineCount() == 0) waitrack = false;
}

void StepsManager::EnableSteps(bool value) { active = value; }

platform::Routine StepsManager::WaitForStep(float seconds) {
  waitrack = true;
  co_await platform::Seconds{seconds};
  waitrack = false;
}

// Leaves an unset or already active emitter alone, so once the copy is live later steps make no
// other.
void StepsManager::MakeLive(platform::Ref<platform::ParticleSystem>& emitter, bool scaled) {
  platform::ParticleSystem* tpl = emitter.Get();
  if (!tpl || tpl->Owner().ActiveInHierarchy()) return;
  const platform::GameObject& source = tpl->Owner();
  platform::GameObject& copy = platform::Engine::Current().CreateObject(source.Name() + "(Clone)", false, Owner().Scene());
  copy.SetLayer(source.Layer());
  copy.SetTag(source.Tag());
  platform::Transform& node = copy.Node();
  node.SetParent(&Node(), false);
  node.SetLocalPosition(tpl->Node().LocalPosition());
  node.SetLocalRotation(tpl->Node().LocalRotation());
  // Tracks and dust take the manager's Scale; the splash keeps its template's own.
  node.SetLocalScale(scaled ? Scale : tpl->Node().LocalScale());
  auto& live = copy.AddComponent<platform::ParticleSystem>();
  CopySettings(*tpl, live);
  // Live from here on, so later steps reuse it.
  copy.SetActive(true);
  emitter = &live;
}

void StepsManager::EnterStep(StepTrigger& foot, float wait) {
  if (waitrack) return;
  waitforNextStep = wait;
  StartRoutine(WaitForStep(wait));

  MakeLive(Tracks, true);
  MakeLive(Dust, true);
  MakeLive(WaterSplash, false);

  // The wait has already begun, so a touch dropped here still uses up the period. hastrack must
  // hold the state from before this touch; the foot raises it only after this call returns.
  if (!active || foot.hastrack) return;

  const platform::Transform& footNode = foot.Node();
  const platform::Vec3 from = footNode.Position();
  // The humanoid's down, not the foot's, whose tilt would swing the ray.
  const platform::Vec3 down = -Node().Up();
  const std::vector<const platform::AudioClip*>* sounds = nullptr;
  platform::RaycastHit hit;
  // Ground is tried first, so where both lie within reach the step counts as ground.
  if (platform::Physics::Raycast(from, down, kProbeLength, GroundLayer, hit)) {
    // The height comes from the hit plus the offset: ground at 2 puts the print at 2.0085 by
    // default.
    const platform::Vec3 at(from.x, hit.point.y + trackOffset, from.z);
    // Lies flat on the ground with the foot's heading.
    const platform::Quat lying = platform::FromToRotation(-footNode.Forward(), hit.normal) * footNode.Rotation();
    if (platform::ParticleSystem* tracks = Tracks.Get()) {
      platform::EmitParams print;
      print.position = at;
      print.rotation3D = platform::EulerAngles(lying);
      tracks->Emit(print, 1);
    }
    if (platform::ParticleSystem* dust = Dust.Get()) {
      platform::Transform& node = dust->Node();
      node.SetPosition(at);
      node.SetRotation(lying);
      node.Rotate(platform::Vec3(-90, 0, 0));
      dust->Emit(DustParticles);
    }
    sounds = &clips;
  } else if (platform::Physics::Raycast(from, down, kProbeLength, WaterMask, hit)) {
    if (platform::ParticleSystem* splash = WaterSplash.Get()) {
      splash->Node().SetPosition(platform::Vec3(from.x, hit.point.y + trackOffset, from.z));
      splash->Emit(DustParticles);
    }
    sounds = &WaterClips;
  } else {
    return;
  }

  platform::AudioSource* audio = foot.StepAudio.Get();
  if (!audio || sounds->empty()) return;
  // The upper end is excluded: three clips give index 0, 1 or 2.
  audio->clip = (*sounds)[static_cast<std::size_t>(platform::RandomRange(0, static_cast<int>(sounds->size())))];
  audio->Play();
}

}  // namespace character
