/*
 * Holds the process-wide map from a name to its track type, which the functions below fill and
 * query.
 */
#include "platform/timeline/TrackType.h"

#include <map>

namespace platform {

namespace {
// Built on first use, so registering during static initialisation works too.
std::map<std::string, std::shared_ptr<const TrackType>, std::less<>>& Types() {
  static std::map<std::string, std::shared_ptr<const TrackType>, std::less<>> types;
  return types;
}
}  // namespace

void RegisterTrackType(std::shared_ptr<const TrackType> type) {
  if (!type) return;
  Types()[std::string(type->Name())] = std::move(type);
}

const TrackType* FindTrackType(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  // Borrowed from the map: replacing the type drops the map's reference to it.
  return it == types.end() ? nullptr : it->second.get();
}

std::vector<std::string> TrackTypeNames() {
  std::vector<std::string> names;
  for (const auto& [name, type] : Types()) names.push_back(name);
  return names;
}

}  // namespace platform
