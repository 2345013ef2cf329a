#include "ui/Sound_Manager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace ui {

platform::Ref<Sound_Manager> Sound_Manager::instance;

void Sound_Manager::OnCreated() {
  instance = this;
  Audio = GetComponent<platform::AudioSource>();
}

void Sound_Manager::OnFirstFrame() { platform::KeepAcrossLoads(Owner()); }

void Sound_Manager::onbtnClick() { Audio->PlayOneShot(Onclick); }
void Sound_Manager::onComplete() { Audio->PlayOneShot(OnComplete); }
void Sound_Manager::onFailed() { Audio->PlayOneShot(OnFailed); }

namespace {
template <void (Sound_Manager::*play)()>
void Swallowed() {
  try {
    Sound_Manager& manager = *Sound_Manager::instance;  // throws when there is none
    (manager.*play)();
  } catch (...) {
    // A missing or failing sound never stops a button or a panel.
  }
}
}  // namespace

void PlayClick() { Swallowed<&Sound_Manager::onbtnClick>(); }
void PlayComplete() { Swallowed<&Sound_Manager::onComplete>(); }
void PlayFailed() { Swallowed<&Sound_Manager::onFailed>(); }

}  // namespace ui
