// Builds a scene from its JSON file: every object and component first, then
// every reference resolved. Nothing runs until the scene manager makes the
// scene live. A content error stops the build with one message naming the
// file, the JSON pointer and the nearest valid names.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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
  GameObject* FindPath(std::string_view path, std::string& error) override;

 private:
  GameObject* BuildObject(const Json& j, const std::string& ptr, Transform* parent);
  void BuildComponents(GameObject& go, const Json& list, const std::string& ptr);

  Engine& engine_;
  const Settings& settings_;
  Scene* scene_ = nullptr;
};

// Reads a whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace platform
