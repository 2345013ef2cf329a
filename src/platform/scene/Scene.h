// A loaded scene: its name and its root objects in file order.
#pragma once

#include <string>
#include <vector>

namespace platform {

class GameObject;
class Engine;

class Scene {
 public:
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  ~Scene();

  const std::string& Name() const { return name_; }
  int Handle() const { return handle_; }
  bool IsLive() const { return live_; }
  bool IsPersistent() const { return persistent_; }
  const std::vector<GameObject*>& Roots() const { return roots_; }
  // Root or nested object by path of names from the scene root ("A/B").
  GameObject* FindPath(std::string_view path) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class SceneLoader;
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);
  std::string name_;
  int handle_;
  bool live_ = false;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace platform
