/*
 * Answers content lookups by name: types in the registry, then fields and operations along a
 * type's base chain, and words the suggestions shown when a name is not found. Registry::Add files
 * a TypeInfo under its name, where it is owned, and under its C++ type, where a plain pointer is
 * kept. The searches in TypeInfo start at the type itself and climb through base, so a derived
 * declaration is met before one of the same name in a base. EditDistance ranks the candidates for
 * NearestNames, which NearestSuffix turns into the tail of an error message.
 */
#include "platform/content/Registry.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/content/Fields.h"

namespace platform {

// Index 0 stands for a null reference and yields null; a non-zero id that no longer resolves
// throws, so a vanished argument is not passed on as null. The variant must hold an ObjectId, or
// std::get throws.
Object* ResolveArgument(const EventArg& a) {
  const ObjectId id = std::get<ObjectId>(a);
  Object* target = handles::Resolve(id);
  if (!target && id.index != 0) throw MissingReference("its argument has been destroyed");
  return target;
}

namespace {
// Levenshtein distance ignoring case, kept in two rows instead of a full table: prev is the
// finished row for i - 1 characters of a, cur the one being filled. "dor" against "Door" gives 1,
// for one insertion.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const char ca = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i - 1])));
      const char cb = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j - 1])));
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca == cb ? 0 : 1)});
    }
    std::swap(prev, cur);
  }
  return prev[b.size()];
}
}  // namespace

std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t count) {
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const auto& c : candidates) scored.emplace_back(EditDistance(name, c), c);
  // Stable, so candidates at equal distance keep the caller's order.
  std::stable_sort(scored.begin(), scored.end(), [](auto& x, auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (auto& [d, c] : scored) {
    if (out.size() >= count) break;
    // Names can repeat when a derived type and its base share one or an operation is overloaded; a
    // repeat must not use up one of the count places.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

std::string NearestSuffix(std::string_view name, const std::vector<std::string>& candidates) {
  const auto near = NearestNames(name, candidates);
  if (near.empty()) return {};
  std::string s = "; nearest: ";
  for (std::size_t i = 0; i < near.size(); ++i) {
    if (i) s += ", ";
    s += near[i];
  }
  return s;
}

std::string JoinNames(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 12;
  std::string s;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) s += (i ? ", " : "") + names[i];
  if (names.size() > kShown) s += ", …";
  return s;
}

std::string RangeText(NumberRange range) {
  char text[64];
  std::snprintf(text, sizeof text, "from %g to %g", range.min, range.max);
  return text;
}

const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) {
        // Callers need the declaring type because its self gives the address this field's reader
        // expects.
        if (owner) *owner = t;
        return &f;
      }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations)
      if (o.name == n) return &o;
  return nullptr;
}

// Overloads are tried in registration order, derived type first, and the first that suits wins: 3
// suits both an Int and a Float form, 3.5 only the Float one.
const OperationInfo* TypeInfo::FindOperation(std::string_view n, const Json* arg) const {
  const bool none = !arg || arg->is_null();
  auto suits = [&](const OperationInfo& o) {
    switch (o.arg) {
      case ArgKind::None: return none;
      case ArgKind::Bool: return !none && arg->is_boolean();
      case ArgKind::Int: return !none && arg->is_number_integer();
      case ArgKind::Float: return !none && arg->is_number();
      case ArgKind::String: return !none && arg->is_string();
      // Object, Node and Component arguments are written as reference strings, or left out to pass
      // null.
      default: return none || arg->is_string();
    }
  };
  const OperationInfo* first = nullptr;
  int count = 0;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations)
      if (o.name == n) {
        if (!first) first = &o;
        ++count;
        if (suits(o)) return &o;
      }
  // A single operation of that name is returned anyway, so its argument check names the mismatch.
  return count == 1 ? first : nullptr;
}

std::vector<std::string> TypeInfo::FieldNames() const {
  std::vector<std::string> out;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields) out.push_back(f.name);
  return out;
}

std::vector<std::string> TypeInfo::OperationNames() const {
  std::vector<std::string> out;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations) out.push_back(o.name);
  return out;
}

Registry::Registry() {
  gameObjectType_ = std::make_unique<TypeInfo>();
  gameObjectType_->name = "GameObject";
  {
    OperationInfo op;
    op.name = "SetActive";
    op.arg = ArgKind::Bool;
    op.invoke = [](Object& target, const EventArg& arg, const void*) {
      static_cast<GameObject&>(target).SetActive(std::get<bool>(arg));
    };
    gameObjectType_->operations.push_back(std::move(op));
  }
  Component<Behaviour>("Behaviour").Op("SetEnabled", &Behaviour::SetEnabled);
  byName_.find("Behaviour")->second->create = nullptr;  // a base, never placed by itself
}

TypeInfo& Registry::Add(std::string name, std::type_index t, bool isComponent) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  TypeInfo& ref = *info;
  // The TypeInfo lives on the heap, so ref and the pointers in the type maps stay valid as byName_
  // grows.
  byName_[name] = std::move(info);
  (isComponent ? components_ : records_)[t] = &ref;
  return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::FindRecord(std::type_index t) const {
  auto it = records_.find(t);
  return it == records_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindComponent(std::type_index t) const {
  auto it = components_.find(t);
  return it == components_.end() ? nullptr : it->second;
}

const Registry::EnumInfo* Registry::FindEnum(std::type_index t) const {
  auto it = enums_.find(t);
  return it == enums_.end() ? nullptr : &it->second;
}

// Leaves out types without a factory, such as records and abstract bases; the map yields the names
// sorted.
std::vector<std::string> Registry::ComponentNames() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : byName_)
    if (info->create) out.push_back(name);
  return out;
}

std::string TypeLabel(const Registry& reg, std::type_index t) {
  if (const TypeInfo* i = reg.FindComponent(t)) return i->name;
  if (t == typeid(GameObject)) return "scene object";
  if (t == typeid(Transform)) return "node";
  return "component of the expected type";
}

}  // namespace platform
