// The sounds of the content folder (content/sounds/NAME.wav), each loaded
// once on first use and kept until the engine goes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace platform {

class ClipCache final : public Service {
 public:
  explicit ClipCache(Engine& engine);

  // The clip named "NAME" (or "NAME.wav"); null with `error` set when there
  // is no such file or it is not a WAV the engine can play.
  const AudioClip* Get(std::string_view name, std::string& error);
  // Keeps a clip made in code under its name (tests, generated tones). A
  // name already kept keeps its first clip: components may point at it.
  const AudioClip& Add(AudioClip clip);
  // Names of the WAV files in the sounds folder, sorted.
  std::vector<std::string> Available() const;
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  // Stable addresses: components and voices hold plain pointers to clips.
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace platform
