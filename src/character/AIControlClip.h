// A clip of the cutscene navigation track: a destination named by its scene
// path and the template every runtime instance of the clip starts from.
#pragma once

#include <string>

#include "character/AIControlBehaviour.h"

namespace platform {
class Scene;
}

namespace character {

class AIControlClip {
 public:
  // A path in the scene that plays the timeline ("Marks/Door" or "@/Marks/Door");
  // the clip lives in a timeline, outside any scene, so it cannot hold the node itself.
  std::string destination;
  AIControlBehaviour template_;

  // The clip's runtime instance: a copy of the template whose destination is
  // resolved in `scene` (left empty when the path names nothing there).
  AIControlBehaviour CreatePlayable(const platform::Scene& scene) const;
};

}  // namespace character
