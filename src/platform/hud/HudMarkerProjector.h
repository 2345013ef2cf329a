// Keeps the enabled HUD markers and has the HUD marker system project them
// once a frame, after the camera rig has placed the cameras.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"

namespace platform {

class HudMarker;

class HudMarkerProjector final : public Service {
 public:
  explicit HudMarkerProjector(Engine& engine);

  static HudMarkerProjector& Of(Engine& engine) { return engine.GetService<HudMarkerProjector>(); }
  static HudMarkerProjector* Find(Engine& engine) { return engine.FindService<HudMarkerProjector>(); }

  void OnCameraRig() override;
  // Projects from the view the rig has just settled.
  int Order() const override { return 200; }

  const std::vector<HudMarker*>& Markers() const { return markers_; }
  void Add(HudMarker& marker);
  void Remove(HudMarker& marker);

 private:
  std::vector<HudMarker*> markers_;
};

}  // namespace platform
