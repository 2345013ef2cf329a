/*
 * Holds one copy of the player's settings, loaded lazily, and sends it to the mixer and then to
 * the listeners whenever it is replaced. Change marks the copy dirty; OnInput or the destructor
 * writes it later, so several changes in between cost one write.
 */
#include "platform/prefs/LiveSettings.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"

namespace platform {

LiveSettings::~LiveSettings() {
  if (dirty_) Save();
}

const PlayerSettings& LiveSettings::Current() {
  if (!loaded_) {
    current_ = PlayerSettings::Load(engine_.Config().dataDir);
    // Set before Apply so that a listener calling Current() does not load again.
    loaded_ = true;
    Apply();
  }
  return current_;
}

void LiveSettings::Adopt(const PlayerSettings& settings) {
  current_ = settings;
  loaded_ = true;
  Apply();
}

void LiveSettings::Change(const PlayerSettings& settings) {
  current_ = settings;
  loaded_ = true;
  dirty_ = true;
  Apply();
}

void LiveSettings::ResetToDefaults() {
  PlayerSettings fresh;
  // Current() comes first because it loads the settings if needed; only then does current_ hold
  // the real window size.
  fresh.windowWidth = Current().windowWidth;
  fresh.windowHeight = current_.windowHeight;
  Change(fresh);
}

bool LiveSettings::Save() {
  // Cleared even if the write fails, so OnInput does not retry each frame.
  dirty_ = false;
  return current_.Save(engine_.Config().dataDir);
}

int LiveSettings::Listen(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void LiveSettings::Unlisten(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

void LiveSettings::OnInput() {
  if (dirty_) Save();
}

void LiveSettings::Apply() {
  engine_.GetService<AudioMixer>().SetVolumes(current_.masterVolume, current_.musicVolume, current_.effectsVolume);
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i].second(current_);
}

}  // namespace platform
