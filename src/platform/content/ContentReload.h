// Live reload for level designers (F5 in the window): every file of the
// running scenes and every material is read again from disk; when all of
// them load, the game restarts its first scene (which brings its additive
// ones back) and the player is put back where he stood. When one fails,
// nothing changes: the running scenes go on as they were and the error,
// naming the file and the field, is kept to be shown.
#pragma once

#include <optional>
#include <string>

#include "platform/math/Math.h"

namespace platform {

class Engine;
class MaterialLibrary;

class ContentReload {
 public:
  // Before a frame. False with `error` (file, JSON pointer, what is wrong)
  // when a file fails; the running scenes are then untouched.
  bool Reload(Engine& engine, MaterialLibrary& materials, std::string& error);
  // After each frame: the restarted scene's own start-up (a mission putting
  // the player at its start, say) has run, so the player goes back where he
  // stood. Does nothing when no reload is waiting.
  void AfterFrame();

 private:
  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  std::optional<Placement> pending_;
  int framesLeft_ = 0;
};

}  // namespace platform
