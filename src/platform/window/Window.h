// The game's window: an SDL window with an OpenGL 3.3 core context, high-DPI
// aware, resizable, with fullscreen on request and vsync when the driver
// gives it.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

struct WindowConfig {
  std::string title = "Zumbrel";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // screenshots under a virtual display need no shown window
};

enum class WindowFailure {
  None,
  NoDisplay,  // no video device: "no display; use --headless"
  NoOpenGl,   // the driver has no OpenGL 3.3 core context
};

class Window {
 public:
  // Opens the window and its context and loads the GL functions; null with
  // `failure` and a one-line `error` when it cannot.
  static std::unique_ptr<Window> Open(const WindowConfig& config, WindowFailure& failure, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in screen points (what the mouse reports) and in pixels (what GL
  // draws into; larger on high-DPI screens). Both may be 0 when minimised.
  int Width() const;
  int Height() const;
  int PixelWidth() const;
  int PixelHeight() const;
  void Resize(int width, int height);

  bool Fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  // True when the driver accepted a swap interval: frames wait for the display.
  bool Vsync() const { return vsync_; }
  void SetVsync(bool on);
  // The display's refresh rate, 0 when unknown.
  int RefreshRate() const;

  void Swap();
  SDL_Window* Handle() const { return window_; }
  void* Context() const { return context_; }
  // The renderer string of the driver ("llvmpipe (LLVM 15.0.6, 256 bits)").
  const std::string& Renderer() const { return renderer_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  std::string renderer_;
};

}  // namespace platform
