#include "WindowedGame.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/camera/CameraAxis.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FramePacer.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiInput.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"
#include "ui/Autoplay.h"

namespace app {

bool LoadInputScript(platform::Engine& engine, const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  if (!engine.GetService<platform::Input>().Script().QueueScript(text.str(), why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

namespace {

double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What the window's keys do outside the game's own input.
struct WindowKeys {
  bool quit = false;
  bool paused = false;  // focus lost or minimised
};

void HandleWindowEvent(const SDL_Event& e, platform::Window& window, WindowKeys& keys, bool screenshot) {
  switch (e.type) {
    case SDL_QUIT: keys.quit = true; break;
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (!e.key.repeat && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))) window.ToggleFullscreen();
      break;
    }
    case SDL_WINDOWEVENT:
      // A screenshot run renders its frames whatever the window manager says.
      if (screenshot) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: keys.paused = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: keys.paused = false; break;
        default: break;
      }
      break;
    default: break;
  }
}

}  // namespace

int RunWindowed(const Options& options, const platform::Registry& registry, const std::string& contentDir,
                const std::string& dataDir) {
  const bool screenshot = !options.screenshot.empty();
  platform::WindowConfig windowConfig;
  windowConfig.hidden = false;
  platform::WindowFailure failure;
  std::string error;
  auto window = platform::Window::Open(windowConfig, failure, error);
  if (!window) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  platform::Log("Window " + std::to_string(window->Width()) + "x" + std::to_string(window->Height()) + " on " +
                window->Renderer());

  platform::EngineConfig config;
  config.registry = &registry;
  config.contentDir = contentDir;
  config.dataDir = dataDir;
  config.seed = options.seed ? *options.seed
                             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  platform::Engine engine(config);
  platform::SetAxisReader(&platform::Input::GetAxisRaw);
  if (!options.inputScript.empty() && !LoadInputScript(engine, options.inputScript, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  platform::MaterialLibrary materials(contentDir);
  platform::RenderGatherer gatherer(materials);
  platform::RenderFrame renderFrame;
  platform::GlRenderer renderer;
  if (!renderer.Init(contentDir, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  const std::string scene = options.scene.empty() ? DefaultScene(contentDir) : options.scene;
  if (!engine.Scenes().LoadNow(scene)) return 1;

  // A screenshot (or a scripted replay) runs at the headless frame rate, so
  // the picture is the same every time.
  const bool fixedFrames = screenshot || !options.inputScript.empty();
  const long long lastFrame = screenshot ? options.frames.value_or(30) : options.frames.value_or(-1);
  ui::Autoplayer autoplayer;
  platform::FramePacer pacer;
  WindowKeys keys;
  std::vector<std::uint8_t> pixels;
  for (long long frame = 1; !keys.quit; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleWindowEvent(e, *window, keys, screenshot);
    if (keys.quit) break;
    if (keys.paused) {
      pacer.Reset();
      SDL_WaitEventTimeout(nullptr, 100);
      --frame;
      continue;
    }
    const double dt = fixedFrames ? 1.0 / 60.0 : pacer.Begin(Seconds());
    const int w = window->PixelWidth(), h = window->PixelHeight();
    engine.GetService<platform::UiInput>().SetScreenSize(platform::Vec2(window->Width(), window->Height()));
    engine.Step(dt);
    if (options.autoplay) autoplayer.Step();
    platform::GatherOptions gather;
    gather.aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    gather.alpha = engine.GetClock().PhysicsAlpha();
    gatherer.Gather(engine, gather, renderFrame);
    renderer.Render(renderFrame, w, h);
    if (screenshot && frame >= lastFrame) {
      if (!platform::SaveScreenshot(options.screenshot, w, h, pixels, error)) {
        std::cerr << "zumbrel: " << error << "\n";
        return 1;
      }
      platform::Log("Screenshot " + options.screenshot);
      return 0;
    }
    window->Swap();
    if (!screenshot && lastFrame > 0 && frame >= lastFrame) break;
    if (!fixedFrames && !window->Vsync()) {
      const int target = engine.GetClock().TargetFrameRate();
      const int fps = target > 0 ? target : (window->RefreshRate() > 0 ? window->RefreshRate() : 60);
      const double wait = pacer.CapWait(Seconds(), fps);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  return 0;
}

}  // namespace app
