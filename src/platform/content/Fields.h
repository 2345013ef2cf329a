// How serialised fields and operations are read from content: one codec per
// field type, the deferred resolution of references, and the builder that
// registers a type's fields and operations.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/math/Math.h"

namespace platform {

// Thrown by readers: the load stops with this one message.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a reader knows while one file is read.
class LoadContext {
 public:
  LoadContext(const Registry& registry, std::string file) : registry_(registry), file_(std::move(file)) {}
  virtual ~LoadContext() = default;

  const Registry& GetRegistry() const { return registry_; }
  const std::string& File() const { return file_; }
  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;

  // A reference to resolve once every object of the file exists. `apply`
  // gets the object the path names and returns an error text, or "" when done.
  using Apply = std::function<std::string(GameObject& found, LoadContext& ctx)>;
  void Defer(std::string pointer, std::string path, Apply apply);
  // Resolves every deferred reference, in reading order.
  void ResolveAll();

  // The object a path ("A/B") names, or null with the error text set.
  virtual GameObject* FindPath(std::string_view path, std::string& error) = 0;

  // The component whose fields are being read (its type's name, its object's
  // name, the pointer of its "fields"), so that what is read there can say
  // whose it is.
  void SetComponent(std::string type, std::string object, std::string fieldsPointer);
  // How a log line names the event list read at `pointer`: "Button.onClick on
  // Start", "TweenAnimation.tweens/0/onComplete on Panel"; elsewhere the file
  // and the pointer.
  std::string ListName(const std::string& pointer) const;

 protected:
  // What follows is read from another file (a template); gives back the old name.
  std::string SwapFile(std::string file) {
    std::swap(file_, file);
    return file;
  }

 private:
  std::string componentType_, componentObject_, fieldsPointer_;
  struct Pending {
    std::string file;  // the file the reference was read from
    std::string pointer;
    std::string path;
    Apply apply;
  };
  const Registry& registry_;
  std::string file_;
  std::vector<Pending> pending_;
};

// Splits "@/A/B#Type" into path "A/B" and type "Type"; false when not a reference.
bool ParseReference(const std::string& text, std::string& path, std::string& type);
// The component on `go` of the registered type `typeName` (or a type derived from it).
Component* FindComponentByType(GameObject& go, const TypeInfo& type);
std::string JsonTypeName(const Json& j);

template <class T>
struct Codec;  // Codec<T>::Read(T& out, const Json& j, LoadContext& ctx, const std::string& ptr)

template <class T>
void ReadValue(T& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
  Codec<T>::Read(out, j, ctx, ptr);
}

template <>
struct Codec<bool> {
  static void Read(bool& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_boolean()) ctx.Fail(ptr, "expected true or false, found " + JsonTypeName(j));
    out = j.get<bool>();
  }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
  static void Read(T& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_number_integer()) ctx.Fail(ptr, "expected a whole number, found " + JsonTypeName(j));
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) ctx.Fail(ptr, "number out of range");
      out = static_cast<T>(v);
      return;
    }
    const auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
      ctx.Fail(ptr, "number out of range");
    out = static_cast<T>(v);
  }
};

// A number that fits T: a float field refuses 1e39 as it refuses "soon",
// rather than reading infinity.
template <class T>
  requires std::is_floating_point_v<T>
T ReadNumber(const Json& j, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_number()) ctx.Fail(ptr, "expected a number, found " + JsonTypeName(j));
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
      ctx.Fail(ptr, "number " + j.dump() + " out of range");
  }
  return j.get<T>();
}

template <class T>
  requires std::is_floating_point_v<T>
struct Codec<T> {
  static void Read(T& out, const Json& j, LoadContext& ctx, const std::string& ptr) { out = ReadNumber<T>(j, ctx, ptr); }
};

template <>
struct Codec<std::string> {
  static void Read(std::string& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_string()) ctx.Fail(ptr, "expected a string, found " + JsonTypeName(j));
    out = j.get<std::string>();
  }
};

template <int N>
void ReadFloats(float* out, const Json& j, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_array() || j.size() != N)
    ctx.Fail(ptr, "expected an array of " + std::to_string(N) + " numbers, found " + JsonTypeName(j));
  for (int i = 0; i < N; ++i) out[i] = ReadNumber<float>(j[i], ctx, ptr + "/" + std::to_string(i));
}

template <>
struct Codec<Vec2> {
  static void Read(Vec2& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    ReadFloats<2>(&out.x, j, ctx, ptr);
  }
};
template <>
struct Codec<Vec3> {
  static void Read(Vec3& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    ReadFloats<3>(&out.x, j, ctx, ptr);
  }
};
template <>
struct Codec<Vec4> {
  static void Read(Vec4& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    ReadFloats<4>(&out.x, j, ctx, ptr);
  }
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static void Read(Quat& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    Vec3 e;
    ReadFloats<3>(&e.x, j, ctx, ptr);
    out = Euler(e);
  }
};

template <class T>
  requires std::is_enum_v<T>
struct Codec<T> {
  static void Read(T& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    const auto* info = ctx.GetRegistry().FindEnum(typeid(T));
    if (!info) ctx.Fail(ptr, "no names are registered for this field's values");
    std::vector<std::string> names;
    for (const auto& [n, v] : info->values) names.push_back(n);
    if (j.is_number_integer()) {
      // Only values of the type are taken, compared whole (a 64-bit number never wraps onto one).
      const bool isUnsigned = j.is_number_unsigned();
      for (const auto& [n, v] : info->values)
        if (isUnsigned ? v >= 0 && static_cast<std::uint64_t>(v) == j.get<std::uint64_t>()
                       : static_cast<std::int64_t>(v) == j.get<std::int64_t>()) {
          out = static_cast<T>(v);
          return;
        }
      ctx.Fail(ptr, "no " + info->name + " has the number " + j.dump() + "; names: " + JoinNames(names));
    }
    if (!j.is_string()) ctx.Fail(ptr, "expected a name or a number, found " + JsonTypeName(j));
    const auto name = j.get<std::string>();
    for (const auto& [n, v] : info->values)
      if (n == name) {
        out = static_cast<T>(v);
        return;
      }
    ctx.Fail(ptr, "unknown " + info->name + " \"" + name + "\"" + NearestSuffix(name, names));
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_array()) ctx.Fail(ptr, "expected an array, found " + JsonTypeName(j));
    // Sized once: deferred references point into the elements.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) ReadValue(out[i], j[i], ctx, ptr + "/" + std::to_string(i));
  }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
  static void Read(std::array<T, N>& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_array() || j.size() != N)
      ctx.Fail(ptr, "expected an array of " + std::to_string(N) + " values, found " + JsonTypeName(j));
    for (std::size_t i = 0; i < N; ++i) ReadValue(out[i], j[i], ctx, ptr + "/" + std::to_string(i));
  }
};

std::string TypeLabel(const Registry& reg, std::type_index t);

template <class T>
struct Codec<Ref<T>> {
  static void Read(Ref<T>& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    out.Reset();
    if (j.is_null()) return;
    std::string path, type;
    if (!j.is_string() || !ParseReference(j.get<std::string>(), path, type))
      ctx.Fail(ptr, "expected a reference \"@/path\" or null, found " + JsonTypeName(j));
    Ref<T>* dest = &out;
    ctx.Defer(ptr, path, [dest, type](GameObject& go, LoadContext& c) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) {
        if (!type.empty()) return "a scene object is expected here; drop \"#" + type + "\"";
        *dest = &go;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *dest = &go.Node();
      } else {
        T* found = nullptr;
        if (!type.empty()) {
          const TypeInfo* info = c.GetRegistry().Find(type);
          if (!info || !info->isInstance)
            return "unknown component type \"" + type + "\"" + NearestSuffix(type, c.GetRegistry().ComponentNames());
          Component* comp = FindComponentByType(go, *info);
          if (!comp) return "\"" + go.Name() + "\" has no " + type;
          found = dynamic_cast<T*>(comp);
          if (!found) return type + " is not a " + TypeLabel(c.GetRegistry(), typeid(T));
        } else {
          found = go.GetComponent<T>();
          if (!found) return "\"" + go.Name() + "\" has no " + TypeLabel(c.GetRegistry(), typeid(T));
        }
        *dest = found;
      }
      return {};
    });
  }
};

// Event lists: [{ "target": "@/A#Type", "call": "Operation", "arg": ... }]
void ReadEventList(EventList& out, const Json& j, LoadContext& ctx, const std::string& ptr);
template <>
struct Codec<EventList> {
  static void Read(EventList& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    ReadEventList(out, j, ctx, ptr);
  }
};

// Reads the JSON object `j` into the record at `base` using the fields of `type`.
void ReadFields(void* base, const TypeInfo& type, const Json& j, LoadContext& ctx, const std::string& ptr);
// The same for a component, whose fields may be declared by its base types.
void ReadComponentFields(Component& c, const TypeInfo& type, const Json& j, LoadContext& ctx, const std::string& ptr);

// Records: any other class type registered with Registry::Record.
template <class T>
  requires std::is_class_v<T>
struct Codec<T> {
  static void Read(T& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
    const TypeInfo* info = ctx.GetRegistry().FindRecord(typeid(T));
    if (!info) ctx.Fail(ptr, "no record type is registered for this field");
    ReadFields(&out, *info, j, ctx, ptr);
  }
};

// ---- Operations ------------------------------------------------------------

// A reference argument: null when content gave null; a target destroyed
// since the load throws MissingReference, so the call fails as a logged error
// instead of handing the operation a dangling or unexpected null.
Object* ResolveArgument(const EventArg& a);

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
  static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool Get(const EventArg& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int Get(const EventArg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float Get(const EventArg& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static const std::string& Get(const EventArg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<GameObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static GameObject* Get(const EventArg& a) { return static_cast<GameObject*>(ResolveArgument(a)); }
};
template <>
struct ArgTraits<Transform*> {
  static constexpr ArgKind kind = ArgKind::Node;
  static Transform* Get(const EventArg& a) { return static_cast<Transform*>(ResolveArgument(a)); }
};
template <class U>
  requires std::is_base_of_v<Component, U> && (!std::is_same_v<U, Transform>)
struct ArgTraits<U*> {
  static constexpr ArgKind kind = ArgKind::Component;
  static U* Get(const EventArg& a) { return static_cast<U*>(ResolveArgument(a)); }
};

template <class A>
using ArgOf = std::conditional_t<std::is_same_v<std::remove_cvref_t<A>, std::string_view>, std::string,
                                 std::remove_cvref_t<A>>;

struct NumberRange {
  double min;
  double max;
};
// "from 0.01 to 100"
std::string RangeText(NumberRange range);

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(Registry& reg, TypeInfo& info) : reg_(reg), info_(info) {}

  template <class C, class V>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    info_.fields.push_back({std::move(name), [member](void* base, const Json& j, LoadContext& ctx,
                                                      const std::string& ptr) {
                              T* self = static_cast<T*>(base);
                              ReadValue(static_cast<C*>(self)->*member, j, ctx, ptr);
                            }});
    return *this;
  }

  // A number field whose value must lie in [range.min, range.max]: values that
  // later become counts or cell numbers are bounded where the designer wrote them.
  template <class C, class V>
    requires std::is_arithmetic_v<V>
  TypeBuilder& Field(std::string name, V C::*member, NumberRange range) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    info_.fields.push_back({std::move(name), [member, range](void* base, const Json& j, LoadContext& ctx,
                                                             const std::string& ptr) {
                              V v{};
                              ReadValue(v, j, ctx, ptr);
                              if (!(static_cast<double>(v) >= range.min && static_cast<double>(v) <= range.max))
                                ctx.Fail(ptr, "expected a value " + RangeText(range) + ", found " + j.dump());
                              static_cast<C*>(static_cast<T*>(base))->*member = v;
                            }});
    return *this;
  }

  template <class C, class R>
  TypeBuilder& Op(std::string name, R (C::*fn)()) {
    return AddOp<C, void>(std::move(name), fn);
  }
  template <class C, class R, class A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A)) {
    return AddOp<C, ArgOf<A>>(std::move(name), fn);
  }

  // A content rule on a built component of this type (see TypeInfo::check).
  TypeBuilder& Check(std::function<void(const T&, std::vector<std::string>&)> rule) {
    info_.check = [rule = std::move(rule)](const Component& c, std::vector<std::string>& problems) {
      rule(static_cast<const T&>(c), problems);
    };
    return *this;
  }

  // Fields and operations of a registered base type apply to this type too.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = reg_.FindComponent(typeid(B));
    if (!info_.base) info_.base = reg_.FindRecord(typeid(B));
    return *this;
  }

 private:
  template <class C, class A, class Fn>
  TypeBuilder& AddOp(std::string name, Fn fn) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    OperationInfo op;
    op.name = std::move(name);
    op.arg = ArgTraits<A>::kind;
    if constexpr (ArgTraits<A>::kind == ArgKind::Component) {
      using U = std::remove_pointer_t<A>;
      op.accepts = [](const Object* o) { return dynamic_cast<const U*>(o) != nullptr; };
      op.argTypeName = TypeLabel(reg_, typeid(U));
    }
    op.fn = std::make_shared<Fn>(fn);
    op.invoke = [](Object& target, const EventArg& arg, const void* f) {
      C& self = static_cast<C&>(static_cast<T&>(target));
      const Fn member = *static_cast<const Fn*>(f);
      if constexpr (std::is_same_v<A, void>) {
        (self.*member)();
      } else {
        (self.*member)(ArgTraits<A>::Get(arg));
      }
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  Registry& reg_;
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::Component(std::string name) {
  static_assert(std::is_base_of_v<platform::Component, T>);
  TypeInfo& info = Add(std::move(name), typeid(T), true);
  info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  info.self = [](platform::Component* c) -> void* { return static_cast<T*>(c); };
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = [](GameObject& go) -> platform::Component* { return &go.AddComponent<T>(); };
  }
  if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) {
    info.base = FindComponent(typeid(Behaviour));
  }
  return TypeBuilder<T>(*this, info);
}

template <class T>
TypeBuilder<T> Registry::Record(std::string name) {
  TypeInfo& info = Add(std::move(name), typeid(T), false);
  return TypeBuilder<T>(*this, info);
}

template <class E>
void Registry::Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
  EnumInfo info{std::move(name), {}};
  for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
  enums_[typeid(E)] = std::move(info);
}

}  // namespace platform
