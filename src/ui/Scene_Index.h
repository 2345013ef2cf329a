// Marks a scene as started: stores 0 under the separate environment-index key.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace ui {

class Scene_Index : public platform::Behaviour {
 public:
  void OnFirstFrame() override;
};

// A one-field record naming a scene.
struct Scenes {
  std::string Scenename;
};

}  // namespace ui
