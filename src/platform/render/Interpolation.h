// Smooth motion between physics steps: physics moves bodies 50 times a
// second, a display shows 60 or 144 frames; the renderer draws each tracked
// body (and what rides on it) at the state interpolated between the last two
// physics steps, and the main camera with the same lag, so motion on screen
// is even. Game logic never sees these poses: this only reads the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera/CameraPose.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace platform {

class Transform;

class RenderInterpolation final : public Service {
 public:
  explicit RenderInterpolation(Engine& engine);
  // After the physics world and the vehicles have written their nodes.
  int Order() const override { return 90; }
  void OnPhysicsSimulate(float dt) override;
  void OnRender() override;

  // A body's node to follow from now on (cheap when already tracked).
  void Track(const Transform& node);
  // What to multiply a node's world matrix by to draw it `alpha` (0..1) of
  // the way from the previous physics state to the latest one. Identity for
  // an untracked node, one tracked for less than two steps, or one moved
  // since the last step (a teleport is not smeared).
  Mat4 Correction(const Transform& node, float alpha) const;
  // The main camera's pose to draw, offset by the same lag as the bodies it
  // follows: its position moves between where it was after the last two
  // frames that ran physics steps; its rotation stays the current one.
  CameraPose Camera(const CameraPose& now, float alpha) const;

  std::size_t TrackedCount() const { return tracked_.size(); }

 private:
  struct Entry {
    std::uint32_t generation = 0;
    bool live = false;
    int steps = 0;
    Vec3 prevPosition{0}, position{0};
    Quat prevRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
  };
  std::vector<Entry> entries_;           // by object slot index
  std::vector<std::uint32_t> tracked_;   // slot indices of live entries
  bool steppedThisFrame_ = false;
  int cameraSnapshots_ = 0;
  Vec3 cameraPrev_{0}, cameraNow_{0};
};

}  // namespace platform
