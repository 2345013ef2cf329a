// The HUD navigation-marker system: the player's camera and node, from which
// it projects every marker to the screen (or its edge) once a frame.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera;
class HudMarker;
class Transform;

class HudMarkerSystem final : public Behaviour {
 public:
  // The registered instance; when none is, the first active one in the
  // loaded scenes, which is then registered.
  static HudMarkerSystem* Instance();
  // The registered instance only (no search); may be null.
  static HudMarkerSystem* Registered();

  Ref<Camera> playerCamera;
  Ref<Transform> playerNode;
  // Edge indicators keep this many pixels from the screen's edges.
  float edgeMargin = 40;

  void SetPlayerCamera(Camera* camera);
  void SetPlayerNode(Transform* node);
  Camera* PlayerCamera() const;
  Transform* PlayerNode() const;

  // In pixels; read at creation from the settings "ScreenWidth" and
  // "ScreenHeight" (1280 x 720 when absent or not a positive number).
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size);

  // Projects `markers` from the player camera now. Without a player camera
  // nothing is visible.
  void Project(const std::vector<HudMarker*>& markers) const;

  void OnCreated() override;
  void OnEnabled() override;

 private:
  Vec2 screenSize_{1280, 720};
};

}  // namespace platform
