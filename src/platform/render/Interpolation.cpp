/*
 * Remembers two successive poses of each tracked node and turns them into a matrix that draws the
 * node between them. Track opens an entry, OnPhysicsSimulate shifts the newest pose back and reads
 * the next, and OnRender restarts entries moved outside a step and records the camera. Correction
 * and Camera only read that state. Entries are indexed by object slot, and the generation tells a
 * new object from an earlier one in the same slot.
 */
#include "platform/render/Interpolation.h"

#include "platform/camera/Camera.h"
#include "platform/object/Object.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
// Poses match when the node has not been moved since the step (to rounding).
bool Same(Vec3 a, Vec3 b, Quat qa, Quat qb) {
  // q and -q are the same rotation, hence the absolute value of the dot product.
  return glm::length(a - b) < 1e-5f && std::abs(glm::dot(qa, qb)) > 1 - 1e-6f;
}
}  // namespace

RenderInterpolation::RenderInterpolation(Engine&) {}

void RenderInterpolation::Track(const Transform& node) {
  const ObjectId id = node.Id();
  // Grows by half as well: with 100 entries, index 100 resizes to 151, so rising indices do not
  // resize on every call.
  if (id.index >= entries_.size()) entries_.resize(id.index + 1 + entries_.size() / 2);
  Entry& e = entries_[id.index];
  if (e.live && e.generation == id.generation) return;
  // A live entry with an older generation is still listed in tracked_; pushing its slot again
  // would shift its poses twice per step.
  if (!e.live) tracked_.push_back(id.index);
  e.live = true;
  e.generation = id.generation;
  e.steps = 0;
  e.position = e.prevPosition = node.Position();
  e.rotation = e.prevRotation = node.Rotation();
}

void RenderInterpolation::OnPhysicsSimulate(float) {
  steppedThisFrame_ = true;
  for (std::size_t i = 0; i < tracked_.size();) {
    const std::uint32_t index = tracked_[i];
    Entry& e = entries_[index];
    const auto* node = dynamic_cast<const Transform*>(handles::Resolve(ObjectId{index, e.generation}));
    if (!node) {
      e.live = false;
      // The last index fills the gap, so i stays put and that index is visited next.
      tracked_[i] = tracked_.back();
      tracked_.pop_back();
      continue;
    }
    e.prevPosition = e.position;
    e.prevRotation = e.rotation;
    e.position = node->Position();
    e.rotation = node->Rotation();
    ++e.steps;
    ++i;
  }
}

void RenderInterpolation::OnRender() {
  // A node moved outside the physics steps (placed by a script) starts its
  // history over there, so the next step does not blend across the jump.
  for (const std::uint32_t index : tracked_) {
    Entry& e = entries_[index];
    const auto* node = dynamic_cast<const Transform*>(handles::Resolve(ObjectId{index, e.generation}));
    if (!node || Same(node->Position(), e.position, node->Rotation(), e.rotation)) continue;
    e.position = e.prevPosition = node->Position();
    e.rotation = e.prevRotation = node->Rotation();
    // One known pose: the next step makes it 2, and blending resumes from the new place.
    e.steps = 1;
  }
  if (!steppedThisFrame_) return;
  steppedThisFrame_ = false;
  const platform::Camera* camera = platform::Camera::Main();
  if (!camera) {
    // Forgetting the snapshots keeps a later camera from blending out of the old one's position.
    cameraSnapshots_ = 0;
    return;
  }
  cameraPrev_ = cameraNow_;
  cameraNow_ = camera->Pose().position;
  if (cameraSnapshots_ < 2) ++cameraSnapshots_;
}

Mat4 RenderInterpolation::Correction(const Transform& node, float alpha) const {
  const ObjectId id = node.Id();
  if (id.index >= entries_.size()) return Mat4(1.0f);
  const Entry& e = entries_[id.index];
  if (!e.live || e.generation != id.generation || e.steps < 2) return Mat4(1.0f);
  if (!Same(node.Position(), e.position, node.Rotation(), e.rotation)) return Mat4(1.0f);
  const float a = Clamp01(alpha);
  const Vec3 p = LerpUnclamped(e.prevPosition, e.position, a);
  const Quat q = Slerp(e.prevRotation, e.rotation, a);
  const Mat4 drawn = glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q);
  const Mat4 current = glm::translate(Mat4(1.0f), e.position) * glm::mat4_cast(e.rotation);
  // The difference is in world space, so it multiplies from the left. With x going from 0 to 1 and
  // alpha 0.25, it shifts by -0.75.
  return drawn * glm::inverse(current);
}

CameraPose RenderInterpolation::Camera(const CameraPose& now, float alpha) const {
  if (cameraSnapshots_ < 2) return now;
  CameraPose out = now;
  out.position += LerpUnclamped(cameraPrev_, cameraNow_, Clamp01(alpha)) - cameraNow_;
  return out;
}

}  // namespace platform
