// Builds a scene from its JSON file: every object and component first, then
// every reference resolved. Nothing runs until the scene manager makes the
// scene live. A content error stops the build with one message naming the
// file, the JSON pointer and the nearest valid names.
//
// Templates: an object { "name", "template": "humanoid", "overrides": {...} }
// is built from content/templates/humanoid.json, whose "object" is an object
// tree held once. The scene object's own keys (tag, layer, active, position,
// rotation, scale) replace the template root's, its components and children
// are added after the template's, and each override sets one value by path
// below the instance: "Model/Hips#Animator/startState" a component's field,
// "Model/Left Foot/position" an object's key ("#Type/field" on the root).
// A template refers to its own objects as "@./path#Type" ("@." its root);
// references to the scene's objects are given as overrides. Errors inside a
// template name the template file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/scene/Scene.h"

namespace platform {

class Engine;
class Settings;

struct SceneFile {
  std::unique_ptr<Scene> scene;
};

class SceneLoader final : public LoadContext {
 public:
  SceneLoader(Engine& engine, const Registry& registry, const Settings& settings, std::string file);

  // Null with `error` set when the file is wrong; nothing is left behind then.
  std::unique_ptr<SceneFile> Build(std::string_view jsonText, std::string_view expectedName, int handle,
                                   std::string& error);
  // A reference through siblings of the same name is an error: it cannot say which it means.
  GameObject* FindPath(std::string_view path, std::string& error) override;
  // Siblings of one name that nothing refers to load, with one warning each
  // (file, pointer, the other sibling): a designer may copy objects freely.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  struct NameEntry {
    GameObject* first;
    int count;
  };
  using NameIndex = std::unordered_map<std::string_view, NameEntry>;
  // The names of one level (null: the roots), indexed on first use.
  const NameIndex& Level(const Transform* parent);
  void WarnOfDuplicates(const std::vector<GameObject*>& siblings, const std::string& listPointer);

  GameObject* BuildObject(const Json& j, const std::string& ptr, Transform* parent, int depth);
  GameObject* BuildInstance(const Json& j, const std::string& ptr, Transform* parent, int depth);
  void ApplyObjectKey(GameObject& go, const std::string& key, const Json& value, const std::string& ptr);
  void BuildComponents(GameObject& go, const Json& list, const std::string& ptr);
  void BuildChildren(GameObject& go, const Json& list, const std::string& ptr, int depth);
  void ApplyOverrides(GameObject& root, const Json& overrides, const std::string& ptr);
  // The "object" of content/templates/NAME.json, read once per build.
  const Json& Template(const std::string& name, const std::string& ptr);
  std::string TemplatePath(const std::string& name) const;

  Engine& engine_;
  const Settings& settings_;
  Scene* scene_ = nullptr;
  std::unordered_map<const Transform*, NameIndex> levels_;
  std::vector<std::string> warnings_;
  // Templates being instantiated, outermost first (a template may not hold itself).
  std::vector<std::string> instantiating_;
  std::map<std::string, Json, std::less<>> templates_;
};

// The names of content/templates/*.json, sorted.
std::vector<std::string> TemplateNames(const std::string& contentDir);

// Deeper trees are refused: building and destroying objects walk them recursively.
inline constexpr int kMaxObjectDepth = 100;

}  // namespace platform
