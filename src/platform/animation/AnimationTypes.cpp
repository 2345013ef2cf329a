/*
 * Tells the content registry how an Animator is read from a scene and which of its operations can
 * be called by name. The component type is registered first, because the checked fields are then
 * appended to that registered type. A controller and a speed are judged as soon as they are read.
 * A start state and the avatar's bone paths are stored at once but judged in deferred checks,
 * since they depend on another field or on child objects that may not have been read yet.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"

namespace platform {

namespace {

// The type builder binds members to their codecs; these fields check more
// than their JSON type while they are read, so they get readers of their own.
void AddCheckedField(Registry& registry, const char* typeName, std::string field, FieldReader read) {
  // The type must already be registered, as the result of Find is dereferenced directly; the cast
  // lets the field be appended to the registered entry in place.
  auto& info = const_cast<TypeInfo&>(*registry.Find(typeName));
  info.fields.push_back({std::move(field), std::move(read)});
}

// Walks up from the object and puts each parent's name in front, so an object C under B under A
// gives "A/B/C".
std::string PathOf(const GameObject& go) {
  std::string path = go.Name();
  for (const Transform* t = go.Node().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
  return path;
}

}  // namespace

void RegisterAnimationTypes(Registry& registry) {
  std::vector<std::pair<std::string, HumanBone>> bones;
  for (int i = 0; i < kHumanBoneCount; ++i)
    bones.emplace_back(std::string(HumanBoneName(static_cast<HumanBone>(i))), static_cast<HumanBone>(i));
  registry.Enum<HumanBone>("HumanBone", std::move(bones));

  // SetTrigger and ResetTrigger also take an id, and an overloaded member has no single address,
  // so the casts pick the versions that take one name.
  registry.Component<Animator>("Animator")
      .Field("applyRootMotion", &Animator::applyRootMotion_)
      .Op("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
      .Op("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger))
      .Op("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play))
      .Op("SetController", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetController))
      .Op("SetSpeed", &Animator::SetSpeed)
      .Op("SetApplyRootMotion", &Animator::SetApplyRootMotion);

  // The controller is read as the scene is, so a scene naming a missing or
  // malformed controller does not load.
  AddCheckedField(registry, "Animator", "controller",
                  [](void* base, const Json& j, LoadContext& ctx, const std::string& ptr) {
                    auto* animator = static_cast<Animator*>(base);
                    std::string name;
                    if (!j.is_null()) ReadValue(name, j, ctx, ptr);
                    // A null and an empty string both mean no controller, and both return before
                    // the engine check, so such a scene loads with no engine running.
                    if (name.empty()) {
                      animator->SetController(std::shared_ptr<const AnimatorController>());
                      return;
                    }
                    if (!Engine::HasCurrent()) ctx.Fail(ptr, "no engine is running to read controllers with");
                    std::string error;
                    // Looked up here and not through SetController(name), which would log the
                    // error and carry on unbound; this way the error reaches the load context with
                    // the field's place.
                    auto controller = Engine::Current().GetService<AnimatorSystem>().Controller(name, error);
                    if (!controller) ctx.Fail(ptr, error);
                    animator->SetController(std::move(controller));
                  });
  AddCheckedField(registry, "Animator", "speed", [](void* base, const Json& j, LoadContext& ctx, const std::string& ptr) {
    float speed = 1;
    ReadValue(speed, j, ctx, ptr);
    // Written as a negated test so that NaN is refused along with negative speeds; 0 is allowed
    // and stands still.
    if (!(speed >= 0)) ctx.Fail(ptr, "the speed must not be negative");
    static_cast<Animator*>(base)->SetSpeed(speed);
  });
  // The start state is checked once every field, the controller among them, is read.
  AddCheckedField(registry, "Animator", "startState",
                  [](void* base, const Json& j, LoadContext& ctx, const std::string& ptr) {
                    auto* animator = static_cast<Animator*>(base);
                    std::string state;
                    ReadValue(state, j, ctx, ptr);
                    // Works in either field order: with a controller already bound this sets the
                    // base layer's state now, and otherwise Bind picks up the stored name later.
                    animator->SetStartState(state);
                    if (state.empty()) return;
                    ctx.Defer(ptr, PathOf(animator->Owner()), [animator, state](GameObject&, LoadContext&) -> std::string {
                      const auto& controller = animator->Controller();
                      if (!controller) return "a start state needs a controller";
                      const AnimatorLayer& first = controller->layers.front();
                      if (first.FindState(state) >= 0) return {};
                      return "no state \"" + state + "\" in layer \"" + first.name + "\" of controller \"" +
                             controller->name + "\"" + NearestSuffix(state, first.StateNames());
                    });
                  });
  // Bone paths are checked once the whole scene stands, children included.
  AddCheckedField(registry, "Animator", "avatar", [](void* base, const Json& j, LoadContext& ctx, const std::string& ptr) {
    auto* animator = static_cast<Animator*>(base);
    HumanAvatar avatar;
    ReadHumanAvatar(avatar, j, ctx, ptr);
    animator->SetAvatar(avatar);
    for (int i = 0; i < kHumanBoneCount; ++i) {
      const std::string& path = avatar.paths[static_cast<std::size_t>(i)];
      // A bone without a path is just unmapped, so there is nothing to check.
      if (path.empty()) continue;
      ctx.Defer(ptr + "/" + std::string(HumanBoneName(static_cast<HumanBone>(i))), PathOf(animator->Owner()),
                [animator, path](GameObject&, LoadContext&) -> std::string {
                  // The same lookup GetBoneTransform makes, so a path accepted here is one that it
                  // can resolve.
                  if (animator->Node().Find(path)) return {};
                  return "no node \"" + path + "\" below \"" + animator->Owner().Name() + "\"";
                });
    }
  });
}

}  // namespace platform
