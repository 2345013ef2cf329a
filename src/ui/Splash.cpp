/*
 * Runs the title scene's wait as a coroutine, so frames go on until it resumes and requests the
 * next scene.
 */
#include "ui/Splash.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

namespace ui {

void Splash::OnFirstFrame() {
  StartRoutine(Wait_Loading());
  platform::Engine::Current().Scenes().UnloadAsync("Splash");
}

platform::Routine Splash::Wait_Loading() {
  co_await platform::Seconds{6};
  platform::Engine::Current().Scenes().LoadAsync("Main Menu", platform::LoadMode::Single);
}

}  // namespace ui
