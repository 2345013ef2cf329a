/*
 * Runs one session of the game in a window and returns the process exit code. Setup builds the
 * window, engine, input, sound, renderer and UI in that order, and each later object leans on
 * earlier ones, so destruction in reverse order takes the renderer and UI down before the window.
 * Each pass of the loop then drains events, steps the engine under the audio lock, gathers a
 * render frame from the result, draws it and swaps. Screenshot and scripted runs share this path
 * but use a fixed time step and leave the real devices unattached. Settings are written back only
 * when a normal run leaves the loop.
 */
#include "WindowedGame.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraAxis.h"
#include "platform/content/ContentReload.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FramePacer.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/engine/OpenUrl.h"
#include "platform/prefs/LiveSettings.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/hud/HudMarkerSystem.h"
#include "platform/ui/UiInput.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/draw/DebugOverlay.h"
#include "platform/ui/draw/UiDrawer.h"
#include "platform/ads/HouseAds.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"
#include "Autoplay.h"

namespace app {

// The config keeps the address of the registry, so the registry must outlive the config and
// whatever uses it.
platform::EngineConfig EngineConfigFor(const Options& options, const platform::Registry& registry,
                                       const std::string& contentDir, const std::string& dataDir) {
  platform::EngineConfig config;
  config.registry = &registry;
  config.contentDir = contentDir;
  config.dataDir = dataDir;
  config.seed = options.seed ? *options.seed
                             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return config;
}

// The whole file is read as raw bytes and handed to the script parser in one piece. Either failure
// puts the path in front of the reason, so the caller can print the error as it stands.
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

// Steady clock, so a change of the system time cannot make a frame's duration negative. The
// starting point is arbitrary: only differences between two calls mean something.
double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What the window's keys do outside the game's own input.
struct WindowKeys {
  // Quit and paused hold their state from event to event. Overlay and reload are one-shot requests
  // that the frame loop clears once it has acted on them.
  bool quit = false;
  bool paused = false;  // focus lost or minimised
  bool overlay = false;  // F3 pressed this frame
  bool reload = false;   // F5 pressed this frame
};

void HandleWindowEvent(const SDL_Event& e, platform::Window& window, WindowKeys& keys, bool screenshot) {
  switch (e.type) {
    case SDL_QUIT: keys.quit = true; break;
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      // Key repeats are ignored, otherwise holding the key down would flip the window back and
      // forth.
      if (!e.key.repeat && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))) window.ToggleFullscreen();
      if (!e.key.repeat && k == SDLK_F3) keys.overlay = true;
      if (!e.key.repeat && k == SDLK_F5) keys.reload = true;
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
  platform::PlayerSettings settings = platform::PlayerSettings::Load(dataDir);
  platform::WindowConfig windowConfig;
  // A screenshot is always of the reference size, whatever the player chose.
  if (!screenshot) {
    windowConfig.width = settings.windowWidth;
    windowConfig.height = settings.windowHeight;
    windowConfig.fullscreen = settings.fullscreen;
    windowConfig.vsync = settings.vsync;
  }
  platform::WindowFailure failure;
  std::string error;
  // Exit code 2 stands for a failed setup (window, input script, renderer or UI); 1 for a scene
  // that will not load or a screenshot that cannot be saved.
  auto window = platform::Window::Open(windowConfig, failure, error);
  if (!window) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  platform::Log("Window " + std::to_string(window->Width()) + "x" + std::to_string(window->Height()) + " on " +
                window->Renderer());
  // Store links and the privacy policy open in the system's browser while the window is up.
  struct UrlOpener {
    UrlOpener() {
      platform::SetUrlOpener([](const char* url) { return SDL_OpenURL(url) == 0; });
    }
    // Taken back on every way out of the function, the early error returns included.
    ~UrlOpener() { platform::SetUrlOpener(nullptr); }
  } urlOpener;
  // The rating prompt waits for the player's answer while someone plays; a scripted run lets it close by itself.
  struct Attended {
    explicit Attended(bool on) { platform::HouseAds::SetAttended(on); }
    ~Attended() { platform::HouseAds::SetAttended(false); }
  } attended(!screenshot && options.inputScript.empty() && !options.autoplay);
  // The loop tests this request on each pass, so one left over from before would end the run ahead
  // of its first frame.
  platform::ClearQuitRequest();

  platform::Engine engine(EngineConfigFor(options, registry, contentDir, dataDir));
  platform::SetAxisReader(&platform::Input::GetAxisRaw);
  auto& input = engine.GetService<platform::Input>();
  platform::DeviceInput devices(input, settings.bindings, {settings.lookSensitivity, settings.invertY, 0.2f});
  devices.SetMouseAsTouch(options.touch);
  // A scripted replay is exact only when nothing else moves the axes.
  const bool replay = !options.inputScript.empty() || screenshot;
  if (!replay) input.AddSource(devices);
  auto& mixer = engine.GetService<platform::AudioMixer>();
  // The settings screen's changes reach the window and the devices at once
  // (the mixer's volumes follow by themselves).
  auto& live = engine.GetService<platform::LiveSettings>();
  struct Listening {
    platform::LiveSettings& live;
    int id;
    // The callback holds references to the devices and the window, which are declared earlier and
    // so outlive this object. Unlistening here keeps it from being called once they are gone.
    ~Listening() { live.Unlisten(id); }
  } listening{live, live.Listen([&, vsync = settings.vsync](const platform::PlayerSettings& s) mutable {
                devices.Apply(s);
                if (screenshot) return;
                // Compares with the window itself, not with the previous settings. After F11 the
                // window has already switched when the setting catches up, so nothing is toggled a
                // second time. For vsync the lambda keeps its own copy of the last value applied.
                if (s.fullscreen != window->Fullscreen()) window->SetFullscreen(s.fullscreen);
                if (s.vsync != vsync) window->SetVsync(vsync = s.vsync);
              })};
  live.Adopt(settings);
  platform::AudioDevice audio;
  // Sound is optional: a device that will not open is only logged, and the game goes on silently.
  if (!screenshot && !audio.Open(mixer, error)) platform::LogWarning(error, "audio");
  if (!options.inputScript.empty() && !LoadInputScript(engine, options.inputScript, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  // The engine's own materials: what game code fades is what is drawn.
  platform::MaterialLibrary& materials = platform::Materials();
  platform::RenderGatherer gatherer(materials);
  platform::RenderFrame renderFrame;
  platform::GlRenderer renderer;
  if (!renderer.Init(contentDir, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  platform::UiDrawer ui;
  if (!ui.Init(window->Handle(), window->Context(), contentDir, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  platform::DebugOverlay overlay;
  platform::ContentReload reload;
  if (options.overlay) overlay.Toggle();
  // The values are positional: colliders, navigation, rays, gizmos. They must stay in the order of
  // the switches' own fields.
  overlay.Switches() = {options.drawColliders, options.drawNavigation, options.drawRays, options.drawGizmos};
  overlay.ApplySwitches(engine);
  const std::string scene = options.scene.empty() ? DefaultScene(contentDir) : options.scene;
  if (!engine.Scenes().LoadNow(scene)) return 1;

  // A screenshot (or a scripted replay) runs at the headless frame rate, so
  // the picture is the same every time.
  const bool fixedFrames = screenshot || !options.inputScript.empty();
  // Without a frame count a screenshot is taken at frame 30, which is half a second of game time
  // at the fixed step. For other runs -1 means no limit.
  const long long lastFrame = screenshot ? options.frames.value_or(30) : options.frames.value_or(-1);
  app::Autoplayer autoplayer;
  autoplayer.SkipCutscenes(options.skipCutscenes);
  platform::FramePacer pacer;
  const double firstFrameAt = Seconds();
  long long framesRun = 0;
  platform::PointerState pointer;
  WindowKeys keys;
  bool audioPaused = false;
  std::vector<std::uint8_t> pixels;
  // Frames count from 1, so a resize asked for at frame 1 happens before the first step.
  for (long long frame = 1; !keys.quit; ++frame) {
    for (const Options::Resize& r : options.resizes)
      if (r.frame == frame) window->Resize(r.width, r.height);
    SDL_Event e;
    auto& uiInput = engine.GetService<platform::UiInput>();
    while (SDL_PollEvent(&e)) {
      ui.ProcessEvent(e);
      const bool mouseEvent = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
      const bool keyEvent = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
      // The debug overlay's windows keep what lands on them.
      const bool onOverlay = (mouseEvent && ui.WantsMouse()) || (keyEvent && ui.WantsKeyboard());
      // Comes before the overlay check, so closing the window, F11 and focus changes still work
      // while a debug window has the keyboard.
      HandleWindowEvent(e, *window, keys, screenshot);
      if (onOverlay) continue;
      // Clicks and finger lifts reach the game's buttons the way the autoplayer's touches do.
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        pointer.down = true;
      if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        pointer.down = false;
        const platform::Vec2 at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // A click on no widget captures the pointer for looking.
        if (!devices.PointerCaptured() && !options.touch && !uiInput.HitTest(at).object) devices.CapturePointer();
        else uiInput.QueueClick(at);
      }
      if (e.type == SDL_MOUSEMOTION)
        pointer.position = platform::Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      devices.HandleEvent(e);
      if (e.type == SDL_FINGERUP)
        uiInput.QueueClick(platform::Vec2(e.tfinger.x * static_cast<float>(window->Width()),
                                          e.tfinger.y * static_cast<float>(window->Height())));
    }
    if (keys.quit || platform::QuitRequested()) break;
    // F11 and Alt+Enter change the setting the settings screen shows.
    if (!screenshot && window->Fullscreen() != live.Current().fullscreen) {
      platform::PlayerSettings changed = live.Current();
      changed.fullscreen = window->Fullscreen();
      live.Change(changed);
    }
    // Acts only on the change between paused and running. Held keys are released on the way in,
    // since their key-up events may go to another window.
    if (keys.paused != audioPaused) {
      audioPaused = keys.paused;
      audio.SetPaused(audioPaused);
      if (audioPaused) devices.ReleaseAll();
    }
    if (keys.paused) {
      pacer.Reset();
      // With a null event SDL leaves what arrives in the queue for the next poll. The wait of at
      // most 100 ms keeps a paused game from spinning.
      SDL_WaitEventTimeout(nullptr, 100);
      // Cancels the loop's increment, so paused passes do not use up the frame limit.
      --frame;
      continue;
    }
    const double dt = fixedFrames ? 1.0 / 60.0 : pacer.Begin(Seconds());
    // Two sizes are in play: pixels for rendering and the aspect ratio, window units for layout
    // and pointer positions. They differ on high-density displays.
    const int w = window->PixelWidth(), h = window->PixelHeight();
    const platform::Vec2 screen(static_cast<float>(window->Width()), static_cast<float>(window->Height()));
    // A minimised window keeps the last real size for layout.
    if (screen.x >= 1 && screen.y >= 1) {
      uiInput.SetScreenSize(screen);
      uiInput.SetHudScale(live.Current().hudScale);  // the settings screen changes it while playing
      if (auto* markers = platform::HudMarkerSystem::Instance()) markers->SetScreenSize(screen);
    }
    if (keys.overlay) overlay.Toggle();
    keys.overlay = false;
    if (keys.reload) {
      // The lock keeps the sound device off the mixer while content is being replaced. The engine
      // step below takes it for the same reason.
      audio.Lock();
      if (reload.Reload(engine, materials, error)) {
        renderer.ForgetTextures();
        // An error shown by a failed reload stays on the overlay until a later reload succeeds.
        overlay.SetError("");
      } else {
        platform::LogError("Reload failed: " + error);
        overlay.SetError(error);
      }
      audio.Unlock();
    }
    keys.reload = false;
    devices.SetScreenSize(screen);
    const double stepStart = Seconds();
    audio.Lock();
    engine.Step(dt);
    // Runs after the step, so it decides from the state this frame has just produced.
    if (options.autoplay) autoplayer.Step();
    reload.AfterFrame();
    // With no main camera the listener stays where it was last set.
    if (const platform::Camera* ear = platform::Camera::Main())
      mixer.SetListener({ear->Node().Position(), ear->Node().Right()});
    audio.Unlock();
    platform::GatherOptions gather;
    gather.aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    gather.alpha = engine.GetClock().PhysicsAlpha();
    const double renderStart = Seconds();
    gatherer.Gather(engine, gather, renderFrame);
    overlay.AddDebugLines(engine, gatherer, renderFrame);
    // A screenshot run gathers every frame (drawing changes nothing in the
    // game) but has the software rasteriser fill only the last few.
    if (!screenshot || frame + 2 >= lastFrame) {
      renderer.Render(renderFrame, w, h);
      const double uiStart = Seconds();
      ui.BeginFrame();
      ui.DrawCanvases(engine, screen, pointer);
      ui.DrawTouchControls(devices.Touch());
      overlay.Draw(engine, renderer.Stats(), renderFrame);
      ui.EndFrame();
      // Three spans in milliseconds: stepping the game, gathering plus rendering the scene, and
      // drawing the UI. A step of 0.004 s is recorded as 4.
      overlay.Record({static_cast<float>((renderStart - stepStart) * 1000), static_cast<float>((uiStart - renderStart) * 1000),
                      static_cast<float>((Seconds() - uiStart) * 1000)});
    }
    // Saved before the swap, because the back buffer's contents are undefined after it. Returning
    // from here also skips the settings save.
    if (screenshot && frame >= lastFrame) {
      if (!platform::SaveScreenshot(options.screenshot, w, h, pixels, error)) {
        std::cerr << "zumbrel: " << error << "\n";
        return 1;
      }
      platform::Log("Screenshot " + options.screenshot);
      return 0;
    }
    window->Swap();
    ++framesRun;
    if (!screenshot && lastFrame > 0 && frame >= lastFrame) break;
    // Vsync already paces the swap, and fixed-step runs go as fast as they can. Otherwise the cap
    // is the game's target rate, then the display's refresh rate, then 60.
    if (!fixedFrames && !window->Vsync()) {
      const int target = engine.GetClock().TargetFrameRate();
      const int fps = target > 0 ? target : (window->RefreshRate() > 0 ? window->RefreshRate() : 60);
      const double wait = pacer.CapWait(Seconds(), fps);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  // How fast it ran, for whoever measures the frame rate (see the README).
  if (const double took = Seconds() - firstFrameAt; framesRun > 0 && took > 0) {
    char line[128];
    std::snprintf(line, sizeof line, "%lld frames in %.1f s: %.1f frames per second", framesRun, took,
                  static_cast<double>(framesRun) / took);
    platform::Log(line);
  }
  if (!screenshot) {
    platform::PlayerSettings last = live.Current();
    last.fullscreen = window->Fullscreen();
    // The window size is kept only from windowed mode, so quitting in fullscreen does not
    // overwrite the size to go back to.
    if (!window->Fullscreen() && window->Width() > 0 && window->Height() > 0) {
      last.windowWidth = window->Width();
      last.windowHeight = window->Height();
    }
    live.Change(last);
    live.Save();
  }
  return 0;
}

}  // namespace app
