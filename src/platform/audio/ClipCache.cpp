/*
 * Finds clips by name in a map and falls back to reading a WAV from the sounds folder, which
 * ReadWav decodes. Only a successful read is stored, so a failed name is tried on disk again at
 * the next Get. Add puts clips into the same map, where Get finds them without touching the disk.
 */
#include "platform/audio/ClipCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/audio/WavReader.h"

namespace platform {

namespace {
std::string_view StripWav(std::string_view name) {
  // "Step.wav" becomes "Step", while a bare ".wav" is left whole and is then refused by Get for
  // its leading dot.
  if (name.size() > 4 && name.substr(name.size() - 4) == ".wav") name.remove_suffix(4);
  return name;
}
}  // namespace

ClipCache::ClipCache(Engine& engine) {
  if (!engine.Config().contentDir.empty()) folder_ = engine.Config().contentDir + "/sounds";
}

const AudioClip* ClipCache::Get(std::string_view requested, std::string& error) {
  const std::string_view name = StripWav(requested);
  // The map is searched before the name is checked, so clips made in code are found even without a
  // content folder.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  // The name becomes part of a path, so one like "../x" is refused before any file is opened.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.') {
    error = "\"" + std::string(requested) + "\" is not a sound name";
    return nullptr;
  }
  if (folder_.empty()) {
    error = "no content folder to load sound \"" + std::string(name) + "\" from";
    return nullptr;
  }
  const std::string path = folder_ + "/" + std::string(name) + ".wav";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "no sound \"" + std::string(name) + "\" in " + folder_;
    return nullptr;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // At most one byte past the limit: enough for the reader to refuse a large file.
  std::vector<std::uint8_t> bytes(ec ? 0 : std::min<std::uintmax_t>(size, kMaxWavBytes + 1));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Keeps only the bytes really read, in case the file came up shorter than its reported size.
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  auto clip = std::make_unique<AudioClip>();
  if (!ReadWav(bytes, std::string(name), *clip, error)) return nullptr;
  const AudioClip* kept = clip.get();
  clips_.emplace(std::string(name), std::move(clip));
  return kept;
}

const AudioClip& ClipCache::Add(AudioClip clip) {
  if (auto it = clips_.find(clip.name); it != clips_.end()) return *it->second;
  // Copied first, because the next line moves the clip and its name away.
  std::string name = clip.name;
  auto owned = std::make_unique<AudioClip>(std::move(clip));
  const AudioClip& kept = *owned;
  clips_.emplace(std::move(name), std::move(owned));
  return kept;
}

std::vector<std::string> ClipCache::Available() const {
  std::vector<std::string> names;
  std::error_code ec;
  if (folder_.empty() || !std::filesystem::is_directory(folder_, ec)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
