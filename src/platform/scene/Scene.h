// A loaded scene: its name and its root objects in file order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Removes `item` from `list`, searching from the end: a tree torn down last
// child first (as scenes and objects are) then costs constant time an item.
template <class T>
void EraseFromBack(std::vector<T*>& list, const T* item) {
  for (auto i = list.size(); i-- > 0;)
    if (list[i] == item) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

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
