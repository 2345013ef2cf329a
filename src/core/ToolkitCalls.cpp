/*
 * Looks up components and their operations by registered name, following each type record from the
 * component's own type through its bases. An operation has to match in name and in argument kind
 * before it is invoked.
 */
#include "core/ToolkitCalls.h"

#include "platform/content/Registry.h"
#include "platform/scene/GameObject.h"

namespace core {

namespace {
bool Suits(platform::ArgKind kind, const platform::EventArg& arg) {
  using platform::ArgKind;
  switch (kind) {
    case ArgKind::None: return std::holds_alternative<std::monostate>(arg);
    case ArgKind::Bool: return std::holds_alternative<bool>(arg);
    // Nothing is converted: an int passed to a Float operation doesn't suit it.
    case ArgKind::Int: return std::holds_alternative<int>(arg);
    case ArgKind::Float: return std::holds_alternative<float>(arg);
    case ArgKind::String: return std::holds_alternative<std::string>(arg);
    // All three reference kinds travel as an ObjectId, so this test can't tell a node's id from a
    // component's.
    case ArgKind::Object:
    case ArgKind::Node:
    case ArgKind::Component: return std::holds_alternative<platform::ObjectId>(arg);
  }
  return false;
}

bool IsNamed(const platform::TypeInfo* type, std::string_view name) {
  for (; type; type = type->base)
    if (type->name == name) return true;
  return false;
}
}  // namespace

bool CallOperation(platform::Component& target, std::string_view operation, const platform::EventArg& arg) {
  // The derived type is searched first, so its operation wins over a base's with the same name and
  // argument kind.
  for (const platform::TypeInfo* type = target.Type(); type; type = type->base)
    for (const platform::OperationInfo& op : type->operations)
      if (op.name == operation && Suits(op.arg, arg)) {
        op.invoke(target, arg, op.fn.get());
        return true;
      }
  return false;
}

platform::Component* FindComponentNamed(const platform::GameObject& object, std::string_view typeName) {
  for (const auto& c : object.Components())
    if (IsNamed(c->Type(), typeName)) return c.get();
  return nullptr;
}

}  // namespace core
