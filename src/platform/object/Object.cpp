/*
 * Keeps the process-wide table behind object ids. Acquire takes a freed slot if there is one, else
 * appends; Release empties the slot and raises its generation, so ids handed out earlier stop
 * matching when the slot is reused.
 */
#include "platform/object/Object.h"

#include <cstdlib>
#include <vector>

namespace platform::handles {

Slot* g_slots = nullptr;
std::uint32_t g_count = 0;
std::uint64_t g_destroyEpoch = 0;

namespace {
// Never freed: statics holding Refs may be read during static destruction.
std::vector<Slot>& Table() {
  // Starts with one unused slot, because index 0 means an empty id.
  static auto* table = new std::vector<Slot>(1);
  return *table;
}
std::vector<std::uint32_t>& FreeList() {
  static auto* list = new std::vector<std::uint32_t>();
  return *list;
}
}  // namespace

ObjectId Acquire(Object* object) {
  auto& table = Table();
  auto& free = FreeList();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.size());
    table.push_back({});
  }
  table[index].object = object;
  // Growing the vector can move its storage, so the pointer Resolve reads is refreshed.
  g_slots = table.data();
  g_count = static_cast<std::uint32_t>(table.size());
  return {index, table[index].generation};
}

void Release(ObjectId id) {
  auto& table = Table();
  if (id.index == 0 || id.index >= table.size()) return;
  Slot& s = table[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  ++s.generation;
  ++g_destroyEpoch;
  FreeList().push_back(id.index);
}

}  // namespace platform::handles
