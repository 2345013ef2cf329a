/*
 * Projects markers from the player camera, either to their place on screen or to an inset border
 * that points the way. One live instance is registered at a time, and the projector calls Project
 * on it once the cameras have settled. The result goes back into each marker through SetView, so
 * the system itself keeps only its references, margin and screen size.
 */
#include "platform/hud/HudMarkerSystem.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/hud/HudMarker.h"
#include "platform/hud/HudMarkerProjector.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
Ref<HudMarkerSystem> g_instance;

float SettingOr(const Settings& settings, const char* name, float fallback) {
  const std::string text = settings.Value(name);
  float v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must parse, so "1280px" gives the fallback, as do an empty value, zero and
  // negatives.
  return ec == std::errc() && end == text.data() + text.size() && v > 0 ? v : fallback;
}

// Scale of `d` that puts it on the border of a box of half-size `box`.
float ToBorder(Vec2 d, Vec2 box) {
  // An axis with almost no extent gets infinity, leaving the other to decide. For d (300, 80) and
  // box (600, 320) the scales are 2 and 4; 2 wins and gives (600, 160).
  const float sx = std::abs(d.x) > 1e-9f ? box.x / std::abs(d.x) : INFINITY;
  const float sy = std::abs(d.y) > 1e-9f ? box.y / std::abs(d.y) : INFINITY;
  return std::min(sx, sy);
}
}  // namespace

HudMarkerSystem* HudMarkerSystem::Instance() {
  if (HudMarkerSystem* live = g_instance.Get()) return live;
  if (!Engine::HasCurrent()) return nullptr;
  HudMarkerSystem* found = FindFirstActive<HudMarkerSystem>();
  // A failed search stores null, so the next call searches again.
  g_instance = found;
  return found;
}

HudMarkerSystem* HudMarkerSystem::Registered() { return g_instance.Get(); }

void HudMarkerSystem::SetPlayerCamera(Camera* camera) { playerCamera = camera; }
void HudMarkerSystem::SetPlayerNode(Transform* node) { playerNode = node; }

Camera* HudMarkerSystem::PlayerCamera() const { return playerCamera.Get(); }
Transform* HudMarkerSystem::PlayerNode() const { return playerNode.Get(); }

void HudMarkerSystem::SetScreenSize(Vec2 size) {
  if (size.x > 0 && size.y > 0) screenSize_ = size;
}

void HudMarkerSystem::OnCreated() {
  // A later instance does not replace one that is still alive.
  if (!g_instance.Get()) g_instance = this;
  const Settings& settings = Engine::Current().GetSettings();
  screenSize_ = {SettingOr(settings, "ScreenWidth", 1280), SettingOr(settings, "ScreenHeight", 720)};
}

void HudMarkerSystem::OnEnabled() { HudMarkerProjector::Of(Engine::Current()); }

void HudMarkerSystem::Project(const std::vector<HudMarker*>& markers) const {
  const Camera* camera = playerCamera.Get();
  // A camera switched off shows nothing, so nothing is marked on it.
  if (!camera || !camera->IsActiveAndEnabled()) {
    for (HudMarker* m : markers) m->SetView({});
    return;
  }
  const CameraPose pose = camera->Pose();
  const Transform* player = playerNode.Get();
  const Vec3 from = player ? player->Position() : pose.position;
  const Vec2 half = screenSize_ * 0.5f;
  // 1280 x 720 with a margin of 40 gives 600 x 320; a margin beyond half the screen collapses the
  // box to the centre instead of turning it negative.
  const Vec2 box{std::max(half.x - edgeMargin, 0.0f), std::max(half.y - edgeMargin, 0.0f)};

  for (HudMarker* m : markers) {
    const Vec3 point = m->MarkedPoint();
    const Vec3 v = WorldToView(pose, point);
    const Vec2 slope = ScreenSlope(pose, v, screenSize_);
    HudMarkerView view;
    view.distance = Distance(from, point);
    // Testing depth first keeps the division away from zero and negative depths; nearer points go
    // to the edge.
    const bool inFront = v.z > camera->nearClip;
    const Vec2 onPlane = inFront ? half + slope / v.z : Vec2(0);
    view.onScreen = inFront && onPlane.x >= 0 && onPlane.x <= screenSize_.x && onPlane.y >= 0 &&
                    onPlane.y <= screenSize_.y;
    if (view.onScreen) {
      view.visible = m->showOnScreen;
      view.screenPosition = onPlane;
    } else {
      view.visible = m->showOffScreen;
      // The slope points from the centre towards the target, in front of
      // the camera and (where a projection would mirror) behind it too.
      // Straight behind reads as "down".
      Vec2 d = slope;
      if (glm::dot(d, d) < 1e-12f) d = {0, 1};
      view.screenPosition = half + d * ToBorder(d, box);
      // Screen y runs down, hence the minus: d (1, 0) gives 90 and (0, 1) gives 180.
      view.angle = std::atan2(d.x, -d.y) * kRad2Deg;
    }
    m->SetView(view);
  }
}

}  // namespace platform
