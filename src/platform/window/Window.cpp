/*
 * Opens an SDL window with an OpenGL 3.3 core context and wraps its size, fullscreen, vsync and
 * swap calls. Open works in a fixed order: video subsystem, driver check, GL attributes, window,
 * context, function pointers. A step that fails returns null with a failure kind and a message.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include "platform/window/GlFunctions.h"

namespace platform {

std::unique_ptr<Window> Window::Open(const WindowConfig& config, WindowFailure& failure, std::string& error) {
  failure = WindowFailure::None;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failure = WindowFailure::NoDisplay;
    error = "no display; use --headless";
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; only a
  // caller who names one (SDL_VIDEODRIVER=offscreen) gets it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
    // No Window exists yet whose destructor would do this, so the subsystem is released by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    failure = WindowFailure::NoDisplay;
    error = "no display; use --headless";
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int w = config.width > 0 ? config.width : 1280;
  const int h = config.height > 0 ? config.height : 720;
  // From here on the destructor releases the video subsystem, so the early returns below need no
  // cleanup of their own.
  std::unique_ptr<Window> window(new Window());
  window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window->window_) {
    failure = WindowFailure::NoOpenGl;
    error = std::string("cannot open an OpenGL window: ") + SDL_GetError();
    return nullptr;
  }
  window->fullscreen_ = config.fullscreen;
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    failure = WindowFailure::NoOpenGl;
    error = std::string("this display has no OpenGL 3.3 core profile: ") + SDL_GetError();
    return nullptr;
  }
  std::string missing;
  if (!gl::Load(missing)) {
    failure = WindowFailure::NoOpenGl;
    error = "OpenGL 3.3 is incomplete: " + missing;
    return nullptr;
  }
  // Works only after gl::Load, since GetString is one of the pointers it fills.
  const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  window->renderer_ = name ? name : "";
  window->SetVsync(config.vsync);
  return window;
}

// Also runs on a half-opened window, hence the null tests. The context goes before the window it
// was made for.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::Width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int Window::Height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}
// Can exceed Width on a high-DPI display, for example 2560 pixels for a width of 1280.
int Window::PixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::PixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::Resize(int width, int height) {
  SDL_SetWindowSize(window_, width < 1 ? 1 : width, height < 1 ? 1 : height);
}

void Window::SetFullscreen(bool on) {
  // If SDL refuses the switch, fullscreen_ keeps describing the mode still in effect.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

// vsync_ records what the driver accepted, so it stays false when both intervals are refused.
void Window::SetVsync(bool on) {
  // Adaptive vsync first (a late frame tears instead of waiting a whole period).
  if (on) vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
  }
}

// Returns 0 when the rate is unknown, so test it before dividing by it.
int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
