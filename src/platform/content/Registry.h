// The type registry: every component type, record and enum that content may
// name. A type registers its name, a factory, its serialised fields and the
// operations that event lists may call (at most one argument).
//
//   reg.Component<Door>("Door")
//       .Field("m_Speed", &Door::m_Speed)
//       .Field("OnOpen", &Door::OnOpen)
//       .Op("Open", &Door::Open);
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/scene/GameObject.h"

namespace platform {

class Registry;
class LoadContext;
using Json = nlohmann::json;

// Argument kinds of an operation.
enum class ArgKind { None, Bool, Int, Float, String, Object, Node, Component };

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // For Component arguments: whether an object is acceptable.
  bool (*accepts)(const Object*) = nullptr;
  std::string argTypeName;  // for messages
  void (*invoke)(Object& target, const EventArg& arg, const void* fn) = nullptr;
  std::shared_ptr<const void> fn;  // the member function pointer, type-erased
};

// Reads one field from JSON into the object at `base`.
using FieldReader = std::function<void(void* base, const Json& value, LoadContext& ctx, const std::string& pointer)>;

struct FieldInfo {
  std::string name;
  FieldReader read;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<Component*(GameObject&)> create;  // null for records and abstract bases
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  bool (*isInstance)(const Object*) = nullptr;
  // The address field readers of this type expect, for a component of it.
  void* (*self)(Component*) = nullptr;
  // A rule beyond the field types, run on a built scene by the content check:
  // adds one line per problem to `problems`. Null for most types.
  std::function<void(const Component&, std::vector<std::string>& problems)> check;

  // The field and the type (this or a base) that declares it.
  const FieldInfo* FindField(std::string_view n, const TypeInfo** owner = nullptr) const;
  const OperationInfo* FindOperation(std::string_view n) const;
  // Among operations of this name (overloads), the one whose argument kind
  // suits `arg` (absent: no argument); null when none does.
  const OperationInfo* FindOperation(std::string_view n, const Json* arg) const;
  std::vector<std::string> FieldNames() const;
  std::vector<std::string> OperationNames() const;
};

// The nearest candidates to `name` by edit distance (at most `count`).
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t count = 3);
// "; nearest: A, B, C" or "" when there are none.
std::string NearestSuffix(std::string_view name, const std::vector<std::string>& candidates);
// "a, b, c": at most the first twelve names, then "…".
std::string JoinNames(const std::vector<std::string>& names);

template <class T>
class TypeBuilder;

class Registry {
 public:
  Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  template <class T>
  TypeBuilder<T> Component(std::string name);
  // A plain record read from a JSON object (arrays of records, nested records).
  template <class T>
  TypeBuilder<T> Record(std::string name);
  // An enum read from its name or its number.
  template <class E>
  void Enum(std::string name, std::vector<std::pair<std::string, E>> values);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* FindRecord(std::type_index t) const;
  const TypeInfo* FindComponent(std::type_index t) const;
  const TypeInfo& GameObjectType() const { return *gameObjectType_; }
  std::vector<std::string> ComponentNames() const;

  struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
  };
  const EnumInfo* FindEnum(std::type_index t) const;

  TypeInfo& Add(std::string name, std::type_index t, bool isComponent);

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> components_;
  std::map<std::type_index, TypeInfo*> records_;
  std::map<std::type_index, EnumInfo> enums_;
  std::unique_ptr<TypeInfo> gameObjectType_;
};

}  // namespace platform

#include "platform/content/Fields.h"
