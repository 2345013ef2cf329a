// The loading-screen routine shared by every owner of a loading screen: it
// starts an asynchronous load, shows the screen and reports progress on a bar
// and as a whole-number percentage, once a frame until the load is done.
#pragma once

#include <memory>
#include <string>

#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneManager.h"

namespace platform {
class GameObject;
class Slider;
class RichText;
}  // namespace platform

namespace ui {

// The owner's widgets and load handle (fields of the owning component).
struct LoadingWidgets {
  platform::Ref<platform::GameObject>* Loading;
  platform::Ref<platform::Slider>* LoadingSlider;
  platform::Ref<platform::RichText>* LoadingText;
  std::shared_ptr<platform::SceneLoad>* operation;
};

// What the additive form does around the load (the single form does nothing).
struct LoadingHooks {
  void (*before)(void* owner) = nullptr;
  void (*after)(void* owner, const std::string& scene) = nullptr;
  void* owner = nullptr;
};

// p = clamp01(progress / 0.9); the bar shows p, the label f0(p * 100) + "%".
float LoadingProgress(float reported);
std::string LoadingPercent(float p);

// Time scale 1, the screen shown, the load requested in `mode`, then one
// progress update a frame; ends when the load reports done.
platform::Routine LoadingScene(LoadingWidgets widgets, std::string scene, platform::LoadMode mode,
                               LoadingHooks hooks = {});

}  // namespace ui
