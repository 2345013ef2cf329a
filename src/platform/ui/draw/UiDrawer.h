// Draws the engine's UI widgets over the 3D view through Dear ImGui's draw
// lists and font atlas (DejaVu Sans): canvases in sort order, each object's
// rectangle from its layout, images with sprites and fills, text and rich
// text, button tints under the pointer, the keyboard's focus, sliders, toggles, dropdowns and HUD
// markers. The widgets' state stays in platform/ui; this only reads it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/DeviceInput.h"
#include "platform/math/Math.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;
struct ImDrawList;

namespace platform {

class Engine;
class GameObject;
class Canvas;
class Text;
class Image;
class Selectable;
struct UiSpace;

struct PointerState {
  Vec2 position{-1};
  bool down = false;
};

class UiDrawer {
 public:
  // After the window's GL context exists; false with `error` when the fonts
  // cannot be read.
  bool Init(SDL_Window* window, void* glContext, const std::string& contentDir, std::string& error);
  ~UiDrawer();

  // Hands an event to ImGui; true when ImGui's own windows (the debug
  // overlay) want it rather than the game.
  bool ProcessEvent(const SDL_Event& event);
  bool WantsMouse() const;
  bool WantsKeyboard() const;

  // Starts a UI frame (the debug overlay may add windows after this).
  void BeginFrame();
  // Draws every canvas of the running scenes for a screen of `screenSize`
  // points, with the pointer (mouse or finger) where it is.
  void DrawCanvases(Engine& engine, Vec2 screenSize, const PointerState& pointer);
  // The on-screen touch controls over the game's UI, when they are shown.
  void DrawTouchControls(const DeviceInput::TouchControls& touch);
  // Submits the frame to GL.
  void EndFrame();

  std::int64_t DrawnElements() const { return drawnElements_; }
  int DrawnCommands() const { return drawnCommands_; }

 private:
  struct Piece {
    std::uint32_t begin, end;  // bytes of the plain text
    ImFont* font;
    float size;
    std::uint32_t color;
    float x, width;
    int line;
    bool underline, strike;
  };
  struct Line {
    float width, height;
  };
  void DrawTree(GameObject& object, const UiSpace& space, float depth);
  void DrawImage(Image& image, const UiSpace& space, Vec4 tint);
  void DrawLabel(Text& text, const UiSpace& space);
  void DrawMarkers(Engine& engine);
  struct Sprite {
    unsigned texture = 0;  // 0: no such picture
    float width = 0, height = 0;
  };
  const Sprite& SpriteNamed(const std::string& name);
  unsigned SpriteTexture(const std::string& name) { return SpriteNamed(name).texture; }
  ImFont* FontFor(bool bold, bool italic) const;

  bool ready_ = false;
  std::string contentDir_;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  ImFont* italic_ = nullptr;
  ImFont* boldItalic_ = nullptr;
  ImDrawList* list_ = nullptr;
  PointerState pointer_;
  Selectable* focused_ = nullptr;
  std::vector<Canvas*> canvases_;
  std::vector<Piece> pieces_;
  std::vector<Line> lines_;
  std::string plain_;
  std::unordered_map<std::string, Sprite> sprites_;
  long long edgeArrow_ = -1;  // the edge arrow's texture; -1 until looked for
  std::int64_t drawnElements_ = 0;
  int drawnCommands_ = 0;
};

}  // namespace platform
