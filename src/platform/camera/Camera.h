// A rendering camera: a lens on a node whose world pose the renderer views
// from; the one tagged "MainCamera" is what the window shows and the brain drives.
#pragma once

#include "platform/camera/CameraPose.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

inline constexpr const char* kMainCameraTag = "MainCamera";

class Camera final : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;

  // The first enabled camera on an active object tagged "MainCamera", in
  // load order; null when there is none.
  static Camera* Main();

  CameraPose Pose() const;
  // See ProjectToScreen.
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
};

// A world point in the view space of `pose`: x right, y up, z forward.
Vec3 WorldToView(const CameraPose& pose, Vec3 world);
// Pixels from the screen's centre per unit of depth (y down) of a view-space
// point: the projection before the division by depth. Behind the camera it
// still tells which side of the view the point lies on.
Vec2 ScreenSlope(const CameraPose& pose, Vec3 view, Vec2 screenSize);
// A world point on a screen of `screenSize` pixels seen from `pose`: x from
// the left edge, y down from the top edge (the UI's convention), z the depth
// in front of the camera (negative behind it; x and y are meaningful only
// for positive depth).
Vec3 ProjectToScreen(const CameraPose& pose, Vec3 world, Vec2 screenSize);

}  // namespace platform
