// The brain on the main camera: shows the live virtual camera, blends when it
// changes, adds impulse shake, and writes the pose to the rendering camera.
#pragma once

#include "platform/camera/BlendDefinition.h"
#include "platform/camera/CameraPose.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera;
class VirtualCamera;

// When the brain updates; the numbers are what content and game code use.
enum class CameraUpdateMethod : int {
  PhysicsStep = 0,  // after every physics step, with the fixed step's dt
  LateUpdate = 1,   // once a frame, after the late-frame moments
  // Each camera in the phase that moves its target (physics steps or frame
  // updates); the view is put together once a frame, after the late moments.
  SmartUpdate = 2,
  Manual = 3,  // only when told: ManualUpdate()
};

// A blend in progress, from a camera (or from a frozen view when a blend was
// cut short by another change) to the live camera.
struct CameraBlend {
  Ref<VirtualCamera> from;  // empty: blending from `fromPose`, a frozen view
  Ref<VirtualCamera> to;
  CameraPose fromPose;      // kept up to date while `from` lives
  BlendDefinition definition;
  float elapsed = 0;

  float Progress() const { return definition.duration > 0 ? Clamp01(elapsed / definition.duration) : 1.0f; }
  float Weight() const { return definition.Evaluate(Progress()); }
};

class CameraBrain final : public Behaviour {
 public:
  BlendDefinition defaultBlend;
  CameraUpdateMethod updateMethod = CameraUpdateMethod::LateUpdate;
  // Scales the shake of impulses; 0 ignores them.
  float impulseGain = 1;

  void SetDefaultBlend(const BlendDefinition& blend) { defaultBlend = blend; }
  // Numbers outside 0..3 are ignored.
  void SetUpdateMethod(int method);
  // One full update with the frame's dt, whatever the update method.
  void ManualUpdate();

  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // Null when not blending.
  const CameraBlend* ActiveBlend() const { return blending_ ? &blend_ : nullptr; }
  // The last pose written, shake included; without shake, `UnshakenOutput`.
  const CameraPose& Output() const { return output_; }
  const CameraPose& UnshakenOutput() const { return unshaken_; }
  // The Camera on the brain's object, when there is one.
  Camera* OutputCamera() const;

  // Shows `from` blended into `to` by `weight` instead of the priority
  // choice, until cleared (a timeline driving the view); `from` may be null.
  // Clearing blends from the view shown last to the live camera.
  void SetOverride(VirtualCamera* from, VirtualCamera* to, float weight);
  void ClearOverride();
  bool HasOverride() const { return overriding_; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class CameraRig;
  // Picks the live camera, moves the blend on by dt, adds shake and writes
  // the result. The cameras have been updated before.
  void Compose(float dt);
  void StartBlend(VirtualCamera& to, bool fromFrozen);
  void Write(const CameraPose& pose);

  Ref<VirtualCamera> live_;
  CameraBlend blend_;
  bool blending_ = false;
  bool hasOutput_ = false;
  CameraPose unshaken_;
  CameraPose output_;
  mutable Ref<Camera> camera_;

  bool overriding_ = false;
  bool leftOverride_ = false;
  Ref<VirtualCamera> overrideFrom_;
  Ref<VirtualCamera> overrideTo_;
  float overrideWeight_ = 1;
};

}  // namespace platform
