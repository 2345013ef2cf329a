/*
 * Loads an environment scene into the running game in additive mode, so the scenes already open
 * stay. Init takes the loading widgets from the UI manager, checks the stored index against
 * sceneName and starts the routine; LoadScene starts the same routine with a name given by the
 * caller. The waiting and progress display are done by ui::LoadingScene, and the two hooks passed
 * to it freeze the player's body before the load and release it afterwards.
 */
#include "ui/EnvironmentSceneLoadManager.h"

#include "data/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "ui/LoadingScreen.h"
#include "ui/UIManager.h"

namespace ui {

platform::Ref<EnvironmentSceneLoadManager> EnvironmentSceneLoadManager::_Instance;

platform::Single<EnvironmentSceneLoadManager> EnvironmentSceneLoadManager::Instance() {
  return platform::SearchInstance(_Instance);
}

void EnvironmentSceneLoadManager::Init() {
  m_UIManager = UIManager::Instance();
  m_Rigidbody = core::GameManager::Instance()->Player->GetComponent<platform::Rigidbody>();
  Loading = m_UIManager->Loading;
  LoadingSlider = m_UIManager->LoadingSlider;
  LoadingText = m_UIManager->LoadingText;
  const int index = data::EnironmentIndex.Get();
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one. With 3 scenes, 0 to 2 pass and 3 is logged.
  if (index < 0 || static_cast<std::size_t>(index) >= sceneName.size()) {
    // Nothing is loaded rather than a scene the index does not name.
    platform::LogError("Environment index " + std::to_string(index) + " is outside the " +
                       std::to_string(sceneName.size()) + " environment scenes of " + Owner().Name());
    return;
  }
  StartRoutine(LoadingScene(sceneName[static_cast<std::size_t>(index)]));
}

void EnvironmentSceneLoadManager::LoadScene(std::string str) { StartRoutine(LoadingScene(std::move(str))); }

platform::Routine EnvironmentSceneLoadManager::LoadingScene(std::string scene) {
  LoadingHooks hooks;
  hooks.owner = this;
  // The hooks are plain function pointers, so the lambdas capture nothing and get this object back
  // through the owner pointer.
  hooks.before = [](void* p) {
    auto* self = static_cast<EnvironmentSceneLoadManager*>(p);
    if (platform::Rigidbody* body = self->m_Rigidbody.Get()) body->SetKinematic(true);
  };
  hooks.after = [](void* p, const std::string& name) {
    auto* self = static_cast<EnvironmentSceneLoadManager*>(p);
    auto& scenes = platform::Engine::Current().Scenes();
    // The new scene is made active before the body is released.
    if (platform::Scene* loaded = scenes.Find(name)) scenes.SetActive(loaded);
    if (platform::GameObject* screen = self->Loading.Get()) screen->SetActive(false);
    if (platform::Rigidbody* body = self->m_Rigidbody.Get()) body->SetKinematic(false);
  };
  return ui::LoadingScene({&Loading, &LoadingSlider, &LoadingText, &operation}, std::move(scene),
                          platform::LoadMode::Additive, hooks);
}

}  // namespace ui
