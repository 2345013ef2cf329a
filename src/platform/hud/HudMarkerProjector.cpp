#include "platform/hud/HudMarkerProjector.h"

#include <algorithm>

#include "platform/camera/CameraRig.h"
#include "platform/hud/HudMarker.h"
#include "platform/hud/HudMarkerSystem.h"

namespace platform {

HudMarkerProjector::HudMarkerProjector(Engine& engine) {
  // Services run their phases in creation order: making sure the rig exists
  // first puts the projection after the cameras have moved.
  CameraRig::Of(engine);
  markers_.reserve(64);
}

void HudMarkerProjector::Add(HudMarker& marker) {
  if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end()) markers_.push_back(&marker);
}

void HudMarkerProjector::Remove(HudMarker& marker) {
  markers_.erase(std::remove(markers_.begin(), markers_.end(), &marker), markers_.end());
}

void HudMarkerProjector::OnCameraRig() {
  if (markers_.empty()) return;
  HudMarkerSystem* system = HudMarkerSystem::Registered();
  if (system && system->IsActiveAndEnabled()) {
    system->Project(markers_);
    return;
  }
  for (HudMarker* m : markers_) m->SetView({});
}

}  // namespace platform
