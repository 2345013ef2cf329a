// The player's settings while the game runs: read from the data folder on
// first use, changed by the settings screen, applied at once and written back
// (at the start of the next frame, so a dragged slider writes once a frame).
// The mixer's volumes follow here; the window listens for what belongs to the
// display and the input devices (fullscreen, vsync, bindings, look), and
// whatever else depends on a setting (the HUD's scale) reads Current() or
// listens too.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerSettings.h"

namespace platform {

class LiveSettings final : public Service {
 public:
  using Listener = std::function<void(const PlayerSettings&)>;

  explicit LiveSettings(Engine& engine) : engine_(engine) {}
  // Writes a change not yet written.
  ~LiveSettings() override;

  const PlayerSettings& Current();
  // Settings read elsewhere (the window reads them before the engine exists)
  // become the current ones, without a write.
  void Adopt(const PlayerSettings& settings);
  // The new settings apply at once and are written at the next frame.
  void Change(const PlayerSettings& settings);
  // Everything back to the defaults, except the window's size.
  void ResetToDefaults();
  // Writes now; false when there is no data folder or the write failed.
  bool Save();

  // Called after every change; the id removes it again.
  int Listen(Listener listener);
  void Unlisten(int id);

  void OnInput() override;

 private:
  void Apply();

  Engine& engine_;
  PlayerSettings current_;
  bool loaded_ = false;
  bool dirty_ = false;
  int nextId_ = 1;
  std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace platform
