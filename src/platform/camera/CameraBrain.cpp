/*
 * Chooses the pose to show, from an override or from the rig's highest-priority camera, and writes
 * it to the brain's node and Camera. Compose expects the virtual cameras to be updated already:
 * the rig's phases see to that, and ManualUpdate does it itself. A change of live camera may start
 * a blend, which later Compose calls move on until its duration has passed.
 */
#include "platform/camera/CameraBrain.h"

#include <utility>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {

void CameraBrain::OnEnabled() { CameraRig::Of(Engine::Current()).Add(*this); }

void CameraBrain::OnDisabled() {
  // Find rather than Of, so that disabling a brain never creates a rig.
  if (CameraRig* rig = CameraRig::Find(Engine::Current())) rig->Remove(*this);
}

void CameraBrain::SetUpdateMethod(int method) {
  if (method >= 0 && method <= 3) updateMethod = static_cast<CameraUpdateMethod>(method);
}

void CameraBrain::ManualUpdate() {
  if (!IsActiveAndEnabled()) return;
  Engine& engine = Engine::Current();
  CameraRig& rig = CameraRig::Of(engine);
  const float dt = engine.GetClock().Delta();
  // Without a new pass, cameras already updated in the current one would be skipped.
  rig.BeginPass();
  rig.UpdateCameras(CameraRig::CameraSet::All, dt);
  Compose(dt);
}

Camera* CameraBrain::OutputCamera() const {
  if (!camera_) camera_ = GetComponent<Camera>();
  return camera_.Get();
}

void CameraBrain::SetOverride(VirtualCamera* from, VirtualCamera* to, float weight) {
  overriding_ = true;
  overrideFrom_ = from;
  overrideTo_ = to;
  overrideWeight_ = Clamp01(weight);
}

void CameraBrain::ClearOverride() {
  if (!overriding_) return;
  overriding_ = false;
  leftOverride_ = true;
}

void CameraBrain::StartBlend(VirtualCamera& to, bool fromFrozen) {
  // Assigning into the kept definition reuses its curve's storage.
  blend_.definition = defaultBlend;
  blend_.elapsed = 0;
  blend_.to = &to;
  VirtualCamera* current = live_.Get();
  if (fromFrozen || !current) {
    blend_.from.Reset();
    // Starts from the last view without its shake, so a passing jolt is not frozen into the blend.
    blend_.fromPose = unshaken_;
  } else {
    blend_.from = current;
    blend_.fromPose = current->State();
  }
  live_ = &to;
  blending_ = true;
}

void CameraBrain::Compose(float dt) {
  CameraRig& rig = CameraRig::Of(Engine::Current());
  CameraPose view;
  if (overriding_) {
    VirtualCamera* to = overrideTo_.Get();
    VirtualCamera* from = overrideFrom_.Get();
    // With only `from` alive, it is shown alone; with neither, the last view stays.
    if (!to) std::swap(to, from);
    if (!to) return;
    view = from ? BlendPoses(from->State(), to->State(), overrideWeight_) : to->State();
    live_ = to;
    blending_ = false;
  } else {
    VirtualCamera* live = rig.HighestPriority();
    if (leftOverride_) {
      leftOverride_ = false;
      // Leaving a pure view of the camera that is live anyway needs no blend.
      const bool sameView = live && live == overrideTo_.Get() && (!overrideFrom_.Get() || overrideWeight_ >= 1);
      if (live && !sameView && hasOutput_ && !defaultBlend.IsCut()) {
        StartBlend(*live, true);
      } else {
        live_ = live;
        blending_ = false;
      }
    } else if (live != live_.Get()) {
      if (!live || !hasOutput_ || defaultBlend.IsCut()) {
        live_ = live;
        blending_ = false;
      } else {
        // A change during a blend starts over from what is on screen now.
        StartBlend(*live, blending_);
      }
    } else if (blending_) {
      // The call that starts a blend does not advance it, so the first blended view is taken at
      // elapsed 0.
      blend_.elapsed += dt;
      if (blend_.elapsed >= blend_.definition.duration) blending_ = false;
    }
    // With no camera at all the view stays where it was.
    if (!live) return;
    if (blending_) {
      // The blend follows the old camera while it lives; once it is gone, its last pose stays as a
      // fixed start.
      if (const VirtualCamera* from = blend_.from.Get()) blend_.fromPose = from->State();
      view = BlendPoses(blend_.fromPose, live->State(), blend_.Weight());
    } else {
      view = live->State();
    }
  }
  unshaken_ = view;
  hasOutput_ = true;
  output_ = view;
  // Shake goes into output_ only; unshaken_ stays clean for the next frozen blend start.
  if (impulseGain != 0) {
    const double now = Engine::Current().GetClock().ScaledTime();
    output_.position += rig.ShakeAt(view.position, now) * impulseGain;
  }
  Write(output_);
}

void CameraBrain::Write(const CameraPose& pose) {
  Node().SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* camera = OutputCamera()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace platform
