// The engine's virtual-camera rig: the enabled cameras and brains, the
// impulses in flight, and the phases in which brains update.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/camera/Impulse.h"
#include "platform/engine/Engine.h"

namespace platform {

class CameraBrain;
class VirtualCamera;

class CameraRig final : public Service {
 public:
  static constexpr int kMaxImpulses = 32;

  explicit CameraRig(Engine& engine);

  // The engine's rig, created on first use; Find never creates it.
  static CameraRig& Of(Engine& engine) { return engine.GetService<CameraRig>(); }
  static CameraRig* Find(Engine& engine) { return engine.FindService<CameraRig>(); }

  void OnPhysicsSimulate(float dt) override;
  void OnCameraRig() override;
  // After the physics world and the animators, so cameras see this step's bodies.
  int Order() const override { return 100; }

  // Enabled virtual cameras, in the order they were enabled.
  const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }
  // The enabled camera of highest priority; of equals, the one enabled last.
  VirtualCamera* HighestPriority() const;

  enum class CameraSet { All, PhysicsDriven, FrameDriven };
  // One update pass over the enabled cameras of `which`; a camera is updated
  // at most once per pass however many brains ask.
  void UpdateCameras(CameraSet which, float dt);
  void BeginPass() { ++pass_; }

  // A full buffer drops the impulse that would end first.
  void AddImpulse(const ImpulseEvent& impulse);
  int ActiveImpulseCount() const { return impulseCount_; }
  // The sum of every live impulse's shake at `listener`.
  Vec3 ShakeAt(Vec3 listener, double now) const;

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

 private:
  // Watches each camera's target to tell whether physics steps or frame
  // updates move it; smart brains update each camera in that phase.
  void WatchTargets(bool inPhysicsStep);
  void DropExpiredImpulses(double now);

  Engine& engine_;
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraBrain*> brains_;
  std::array<ImpulseEvent, kMaxImpulses> impulses_{};
  int impulseCount_ = 0;
  std::uint64_t nextActivation_ = 1;
  std::uint64_t pass_ = 0;
};

}  // namespace platform
