/*
 * Keeps one table of state behaviour types per component registry and builds behaviours from it. A
 * type is registered through Slot, found by name, then passed to CreateStateBehaviour, which makes
 * an object and runs a field reader for each JSON key.
 */
#include "platform/animation/StateBehaviour.h"

#include <mutex>

namespace platform {

const FieldInfo* StateBehaviourType::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

std::vector<std::string> StateBehaviourType::FieldNames() const {
  std::vector<std::string> out;
  for (const auto& f : fields) out.push_back(f.name);
  return out;
}

StateBehaviourType& StateBehaviourRegistry::Slot(std::string name) {
  auto it = types_.find(name);
  if (it == types_.end()) {
    auto type = std::make_unique<StateBehaviourType>();
    type->name = name;
    it = types_.emplace(std::move(name), std::move(type)).first;
  }
  // Without this, adding a name again would append to the old fields, and FindField would return
  // the outdated reader first. The type object itself stays in place, so pointers from Find remain
  // valid.
  it->second->fields.clear();
  return *it->second;
}

const StateBehaviourType* StateBehaviourRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> StateBehaviourRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : types_) out.push_back(name);
  return out;
}

StateBehaviourRegistry& StateBehaviourTypes(const Registry& registry) {
  // Keyed by the registry's address: Registry has no room for them, and
  // registries live for the whole process.
  static std::mutex mutex;
  // Allocated with new and not deleted, so it outlasts static destruction.
  static auto* tables = new std::map<const Registry*, std::unique_ptr<StateBehaviourRegistry>>();
  std::lock_guard lock(mutex);
  auto& slot = (*tables)[&registry];
  if (!slot) slot = std::make_unique<StateBehaviourRegistry>();
  return *slot;
}

GameObject* ControllerContext::FindPath(std::string_view, std::string& error) {
  error = "a controller cannot refer to scene objects";
  return nullptr;
}

std::unique_ptr<AnimatorStateBehaviour> CreateStateBehaviour(const StateBehaviourType& type, const Json& fields,
                                                             LoadContext& ctx, const std::string& ptr) {
  if (!fields.is_object()) ctx.Fail(ptr, "expected an object of fields, found " + JsonTypeName(fields));
  std::unique_ptr<AnimatorStateBehaviour> b = type.create();
  // Readers cast this void* back to the concrete type, so it must come from `self`: with multiple
  // inheritance the base pointer may hold a different address.
  void* base = type.self(b.get());
  for (const auto& [key, value] : fields.items()) {
    std::string fp = ptr + "/";
    // Escapes the key for a JSON pointer: "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
      if (c == '~') fp += "~0";
      else if (c == '/') fp += "~1";
      else fp += c;
    }
    const FieldInfo* f = type.FindField(key);
    if (!f) ctx.Fail(fp, "unknown field \"" + key + "\" of " + type.name + NearestSuffix(key, type.FieldNames()));
    f->read(base, value, ctx, fp);
  }
  // Comes after the loop, once every field has been read, and while `b` still owns the object.
  ctx.ResolveAll();
  return b;
}

}  // namespace platform
