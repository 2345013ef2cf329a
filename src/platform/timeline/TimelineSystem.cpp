/*
 * Ticks the registered directors in the animation phase and caches timelines by name. Directors
 * may register and unregister from inside a tick, so while the loop runs, removal just empties a
 * slot, and the list is compacted afterwards.
 */
#include "platform/timeline/TimelineSystem.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/timeline/Director.h"

namespace platform {

void TimelineSystem::OnAnimation() {
  const float dt = engine_.GetClock().Delta();
  const float unscaled = engine_.GetClock().UnscaledDelta();
  iterating_ = true;
  // Directors enabled during the phase wait for the next frame.
  const std::size_t n = directors_.size();
  // Indexing survives a Register during a tick, which may reallocate the vector.
  for (std::size_t i = 0; i < n; ++i) {
    Director* d = directors_[i];
    if (!d) continue;
    try {
      d->Tick(dt, unscaled);
    } catch (const std::exception& e) {
      // A director that unregistered during its own tick may be gone, so d is used only if its
      // slot still holds it.
      if (directors_[i] == d) LogError("Timeline of " + d->Owner().Name() + " failed: " + e.what());
    }
  }
  iterating_ = false;
  directors_.erase(std::remove(directors_.begin(), directors_.end(), nullptr), directors_.end());
}

std::shared_ptr<const TimelineAsset> TimelineSystem::Timeline(std::string_view name, std::string& error) {
  auto it = cache_.find(name);
  // A failed read is cached too, so asking again returns the same error without reopening the
  // file.
  if (it == cache_.end()) {
    Cached entry;
    const std::string path = engine_.Config().contentDir + "/timelines/" + std::string(name) + ".json";
    entry.asset = ReadTimelineFile(path, entry.error);
    it = cache_.emplace(std::string(name), std::move(entry)).first;
  }
  error = it->second.error;
  return it->second.asset;
}

void TimelineSystem::Register(Director& director) {
  if (std::find(directors_.begin(), directors_.end(), &director) != directors_.end()) return;
  directors_.push_back(&director);
}

void TimelineSystem::Unregister(Director& director) {
  auto it = std::find(directors_.begin(), directors_.end(), &director);
  if (it == directors_.end()) return;
  // Erasing here would shift later directors down, skipping one and leaving n past the end.
  if (iterating_) {
    *it = nullptr;
  } else {
    directors_.erase(it);
  }
}

std::size_t TimelineSystem::DirectorCount() const {
  return static_cast<std::size_t>(std::count_if(directors_.begin(), directors_.end(), [](Director* d) { return d; }));
}

}  // namespace platform
