// State behaviours: small pieces of code that a controller file attaches to
// its states by type name, told when their state is entered, played and left.
// Their types live in a registry of their own, beside the component types.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Fields.h"

namespace platform {

class Animator;

// What a layer is playing: valid until the animator's controller changes.
struct AnimatorStateInfo {
  std::string_view name;  // empty when nothing plays
  int nameHash = 0;
  // Whole loops played plus the position in the current one.
  float normalizedTime = 0;
  float length = 0;  // seconds of one loop at speed 1
  float speed = 1;
  bool loop = false;

  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class AnimatorStateBehaviour {
 public:
  virtual ~AnimatorStateBehaviour() = default;
  // In the animation phase of the frame the state starts playing.
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  // Every later frame while it plays, also while it blends out.
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  // When it stops playing: the end of the blend out, or at once on a cut.
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

struct StateBehaviourType {
  std::string name;
  std::function<std::unique_ptr<AnimatorStateBehaviour>()> create;
  // The address the field readers of this type expect.
  void* (*self)(AnimatorStateBehaviour*) = nullptr;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view n) const;
  std::vector<std::string> FieldNames() const;
};

template <class T>
class StateBehaviourBuilder {
 public:
  explicit StateBehaviourBuilder(StateBehaviourType& type) : type_(type) {}

  template <class C, class V>
  StateBehaviourBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    type_.fields.push_back({std::move(name), [member](void* base, const Json& j, LoadContext& ctx,
                                                      const std::string& ptr) {
                              ReadValue(static_cast<C*>(static_cast<T*>(base))->*member, j, ctx, ptr);
                            }});
    return *this;
  }

 private:
  StateBehaviourType& type_;
};

class StateBehaviourRegistry {
 public:
  // Adding a name again replaces that type's factory and fields; controllers
  // read earlier keep working.
  template <class T>
  StateBehaviourBuilder<T> Add(std::string name) {
    static_assert(std::is_base_of_v<AnimatorStateBehaviour, T> && std::is_default_constructible_v<T>);
    StateBehaviourType& type = Slot(std::move(name));
    type.create = [] { return std::unique_ptr<AnimatorStateBehaviour>(new T()); };
    type.self = [](AnimatorStateBehaviour* b) -> void* { return static_cast<T*>(b); };
    return StateBehaviourBuilder<T>(type);
  }

  const StateBehaviourType* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  StateBehaviourType& Slot(std::string name);
  std::map<std::string, std::unique_ptr<StateBehaviourType>, std::less<>> types_;
};

// The state-behaviour types that go with a component registry: whoever
// registers component types registers its state behaviours here too.
StateBehaviourRegistry& StateBehaviourTypes(const Registry& registry);

// What reads a controller file and its behaviours' fields: a controller names
// states and parameters, never scene objects.
class ControllerContext final : public LoadContext {
 public:
  using LoadContext::LoadContext;
  GameObject* FindPath(std::string_view path, std::string& error) override;
};

// A new behaviour of `type` with `fields` (a JSON object) applied; throws
// ContentError naming `ctx`'s file and `ptr` when a field is wrong.
std::unique_ptr<AnimatorStateBehaviour> CreateStateBehaviour(const StateBehaviourType& type, const Json& fields,
                                                             LoadContext& ctx, const std::string& ptr);

}  // namespace platform
