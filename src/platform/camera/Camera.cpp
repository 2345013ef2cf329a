/*
 * Finds the main camera and projects world points to pixels. A point goes through WorldToView into
 * camera space, ScreenSlope scales it to pixels, and ProjectToScreen divides by depth and adds the
 * screen centre. The pose is a plain value, so the projection functions also work without a Camera
 * component.
 */
#include "platform/camera/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace platform {

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  Camera* found = nullptr;
  find_detail::ForEachObject(
      [](GameObject& go, void* out) {
        // Both the object and the camera component must be active, so a tagged object with a
        // disabled camera is passed over.
        if (!go.ActiveInHierarchy() || !go.CompareTag(kMainCameraTag)) return false;
        for (const auto& c : go.Components()) {
          auto* camera = dynamic_cast<Camera*>(c.get());
          if (camera && camera->Enabled()) {
            *static_cast<Camera**>(out) = camera;
            return true;
          }
        }
        return false;
      },
      &found);
  return found;
}

CameraPose Camera::Pose() const {
  const Transform& node = Node();
  return {node.Position(), node.Rotation(), fieldOfView};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  return ProjectToScreen(Pose(), world, screenSize);
}

Vec3 WorldToView(const CameraPose& pose, Vec3 world) {
  return glm::inverse(pose.rotation) * (world - pose.position);
}

Vec2 ScreenSlope(const CameraPose& pose, Vec3 view, Vec2 screenSize) {
  // The clamp keeps the tangent positive and finite for a field of view of 0 or 180 and beyond.
  const float tanHalf = std::tan(Clamp(pose.fieldOfView, 1e-3f, 179.0f) * 0.5f * kDeg2Rad);
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  return {view.x / (tanHalf * aspect) * 0.5f * screenSize.x, -view.y / tanHalf * 0.5f * screenSize.y};
}

// With a 90 degree view on 1920 by 1080, view point (1, 1, 2) has slope (540, -540) and lands at
// (1230, 270), with y counted downwards from the top.
Vec3 ProjectToScreen(const CameraPose& pose, Vec3 world, Vec2 screenSize) {
  const Vec3 v = WorldToView(pose, world);
  // A point on the camera plane has no projection; keep the division finite.
  const float depth = std::abs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  const Vec2 p = screenSize * 0.5f + ScreenSlope(pose, v, screenSize) / depth;
  // The true depth is returned, so a negative z tells the caller that the point lies behind the
  // camera.
  return {p.x, p.y, v.z};
}

}  // namespace platform
