/*
 * Draws the game's UI, touch controls and HUD markers through Dear ImGui's background draw list,
 * and owns the ImGui context, fonts and sprite textures used for it. After a successful Init, each
 * frame goes through BeginFrame, the drawing calls and EndFrame, which sends the result to OpenGL.
 * DrawCanvases stores the pointer, the focused widget and the draw list in members, then walks
 * each root canvas with DrawTree, which hands images to DrawImage and texts to DrawLabel. Sprites
 * are loaded on first use and cached by name.
 */
#include "platform/ui/draw/UiDrawer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/hud/HudMarker.h"
#include "platform/hud/HudMarkerProjector.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigation.h"
#include "platform/window/GlFunctions.h"

namespace platform {

namespace {

constexpr float kAtlasSize = 40;  // glyphs are rasterised at this size and scaled
// The edge arrow of an off-screen HUD marker, when the content has the picture.
const std::string kEdgeArrowSprite = "arrow";

// Packs a colour for ImGui, with its own alpha multiplied by the one passed in: 0.5 and 0.5 give
// 0.25. The product is clamped to 0 to 1.
ImU32 Color(Vec4 c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, Clamp01(c.w * alpha)));
}

ImVec2 V(Vec2 v) { return ImVec2(v.x, v.y); }

}  // namespace

// Returns false with a message in error when the regular font or a backend cannot be started.
// ready_ is set as the very last step, and until then the event methods answer false and the
// destructor does nothing.
bool UiDrawer::Init(SDL_Window* window, void* glContext, const std::string& contentDir, std::string& error) {
  contentDir_ = contentDir;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the overlay keeps no layout file beside the game
  io.LogFilename = nullptr;
  const std::string dir = ZUMBREL_FONT_DIR;
  auto load = [&](const char* file) -> ImFont* {
    const std::string path = dir + "/" + file;
    std::error_code ec;
    // Checked first because ImGui treats a font file it cannot open as a programming error and may
    // assert, whereas here a missing face just yields null.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    return io.Fonts->AddFontFromFileTTF(path.c_str(), kAtlasSize);
  };
  // The one face that must exist; the others fall back to it.
  regular_ = load("DejaVuSans.ttf");
  if (!regular_) {
    error = dir + "/DejaVuSans.ttf: cannot read the game's font (package fonts-dejavu-core)";
    return false;
  }
  bold_ = load("DejaVuSans-Bold.ttf");
  italic_ = load("DejaVuSans-Oblique.ttf");
  boldItalic_ = load("DejaVuSans-BoldOblique.ttf");
  // The order matters: bold_ has to be settled before boldItalic_ borrows it. With the regular
  // face alone, all four end up the same.
  if (!bold_) bold_ = regular_;
  if (!italic_) italic_ = regular_;
  if (!boldItalic_) boldItalic_ = bold_;
  // The overlay's own windows use the regular face at a readable size.
  io.FontDefault = regular_;
  // Brings ImGui's windows down to 15 pixels (15 / 40 = 0.375). The texts drawn in this class pass
  // their size explicitly and are not affected.
  io.FontGlobalScale = 15.0f / kAtlasSize;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "Dear ImGui cannot start on this OpenGL context";
    return false;
  }
  ready_ = true;
  return true;
}

// Needs the OpenGL context to be still current, because textures are deleted here. The two
// backends are shut down before the ImGui context they are attached to.
UiDrawer::~UiDrawer() {
  if (!ready_) return;
  for (auto& [name, sprite] : sprites_)
    if (sprite.texture) gl::DeleteTextures(1, &sprite.texture);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool UiDrawer::ProcessEvent(const SDL_Event& event) { return ready_ && ImGui_ImplSDL2_ProcessEvent(&event); }
bool UiDrawer::WantsMouse() const { return ready_ && ImGui::GetIO().WantCaptureMouse; }
bool UiDrawer::WantsKeyboard() const { return ready_ && ImGui::GetIO().WantCaptureKeyboard; }

// Both backends go first: they supply the display size, time and input that ImGui::NewFrame works
// from.
void UiDrawer::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void UiDrawer::EndFrame() {
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  // Recounted each frame from the finished draw lists: elements are indices, three to a triangle,
  // and commands are the entries of the command buffers.
  drawnElements_ = 0;
  drawnCommands_ = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) {
    drawnElements_ += data->CmdLists[i]->IdxBuffer.Size;
    drawnCommands_ += data->CmdLists[i]->CmdBuffer.Size;
  }
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

// Null is not expected here after Init, which has filled all four faces.
ImFont* UiDrawer::FontFor(bool bold, bool italic) const {
  if (bold && italic) return boldItalic_;
  if (bold) return bold_;
  return italic ? italic_ : regular_;
}

// Looks the name up in the cache and loads the picture on a miss. A failed load is cached too,
// with texture 0, so the file is not tried again and the error is logged once per name.
const UiDrawer::Sprite& UiDrawer::SpriteNamed(const std::string& name) {
  static const Sprite kNone{};
  // No name means no sprite was asked for, so this is not logged as an error.
  if (name.empty()) return kNone;
  if (auto found = sprites_.find(name); found != sprites_.end()) return found->second;
  Sprite sprite;
  const std::string path = SpritePath(contentDir_, name);
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file holds, to match the upload format
  // below.
  if (unsigned char* data = path.empty() ? nullptr : stbi_load(path.c_str(), &w, &h, &channels, 4)) {
    gl::GenTextures(1, &sprite.texture);
    gl::BindTexture(GL_TEXTURE_2D, sprite.texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at a picture's edge would blend in pixels from the
    // opposite side.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(data);
    // The size in pixels is kept for DrawImage, which derives the border of a sliced picture from
    // it.
    sprite.width = static_cast<float>(w);
    sprite.height = static_cast<float>(h);
  } else {
    LogError((path.empty() ? name : path) + ": no such sprite (sprite \"" + name + "\"); drawn in its colour");
  }
  return sprites_.emplace(name, sprite).first->second;
}

// ---- Canvases ------------------------------------------------------------------

void UiDrawer::DrawCanvases(Engine& engine, Vec2 screenSize, const PointerState& pointer) {
  if (screenSize.x < 1 || screenSize.y < 1) return;
  // Kept in a member so that each level of DrawTree can test it for hovering and pressing.
  pointer_ = pointer;
  // Reset each frame, so no frame is drawn around a widget that has lost the focus or whose focus
  // a touch has hidden.
  focused_ = nullptr;
  if (auto* navigation = engine.FindService<UiNavigation>(); navigation && navigation->FocusVisible())
    focused_ = navigation->Focused();
  // The background list lies behind ImGui's windows, which keeps the debug overlay on top of the
  // game's UI.
  list_ = ImGui::GetBackgroundDrawList();
  canvases_.clear();
  FindAll<Canvas>(canvases_);
  // Only the roots of UI trees; a canvas inside another is laid out by it.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [](Canvas* c) {
                                   if (!c->Enabled()) return true;
                                   // Any canvas further up counts, even a disabled one, so a
                                   // nested canvas is not started as a root of its own.
                                   for (Transform* t = c->Node().Parent(); t; t = t->Parent())
                                     if (t->Owner().GetComponent<Canvas>()) return true;
                                   return false;
                                 }),
                  canvases_.end());
  // std::sort does not keep the order of equal elements, so the address breaks ties; two canvases
  // of the same order then do not swap places from one frame to the next.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a < b;
  });
  const float hudScale = engine.GetService<UiInput>().HudScale();
  // The HUD markers lie over the game's canvases and under the overlays (ads, prompts).
  bool markers = false;
  for (Canvas* canvas : canvases_) {
    // Reached at the first canvas of overlay order. The flag ensures the markers are drawn once,
    // and the call after the loop covers the case where no such canvas exists.
    if (!markers && canvas->sortOrder >= Canvas::kOverlayOrder) {
      DrawMarkers(engine);
      markers = true;
    }
    DrawTree(canvas->Owner(), CanvasSpace(*canvas, screenSize, hudScale), 0);
  }
  if (!markers) DrawMarkers(engine);
}

// Draws the object's own graphics, then its children over them, and last the focus frame, so the
// frame covers the widget's label. Child rectangles are derived from the space passed down.
void UiDrawer::DrawTree(GameObject& object, const UiSpace& space, float depth) {
  Selectable* widget = object.GetComponent<Selectable>();
  const ScreenRect onScreen = space.OnScreen();
  Vec4 tint(1);
  if (widget) {
    // Being disabled takes precedence over hovering. An enabled widget darkens slightly under the
    // pointer and more while it is pressed.
    if (!widget->IsInteractable()) tint = Vec4(0.78f, 0.78f, 0.78f, 0.5f);
    else if (onScreen.Contains(pointer_.position)) tint = pointer_.down ? Vec4(0.78f, 0.78f, 0.78f, 1) : Vec4(0.96f, 0.96f, 0.96f, 1);
  }
  bool drewGraphic = false;
  // Graphics are drawn in the order of the components. The tint goes to images but not to texts,
  // so a label on the same object keeps its colour.
  for (const auto& c : object.Components()) {
    if (auto* image = dynamic_cast<Image*>(c.get()); image && image->Enabled()) {
      DrawImage(*image, space, tint);
      drewGraphic = true;
    } else if (auto* text = dynamic_cast<Text*>(c.get()); text && text->Enabled()) {
      DrawLabel(*text, space);
      drewGraphic = true;
    }
  }
  // Widgets made of one object (no images of their own) get a plain look.
  if (widget && !drewGraphic && widget->Enabled()) {
    const float alpha = tint.w;
    const ImVec2 a = V(onScreen.min), b = V(onScreen.Max());
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
      list_->AddRectFilled(a, b, Color(Vec4(0.15f, 0.15f, 0.18f, 0.85f), alpha), onScreen.size.y * 0.5f);
      const float t = slider->NormalizedValue();
      ImVec2 fa = a, fb = b;
      // Starts as the full track and pulls in one edge. For LeftToRight at t = 0.25, a track from
      // x = 100 to 300 is filled up to 150. TopToBottom keeps the top edge, since y grows
      // downwards.
      switch (slider->direction) {
        case SliderDirection::LeftToRight: fb.x = a.x + (b.x - a.x) * t; break;
        case SliderDirection::RightToLeft: fa.x = b.x - (b.x - a.x) * t; break;
        case SliderDirection::TopToBottom: fb.y = a.y + (b.y - a.y) * t; break;
        case SliderDirection::BottomToTop: fa.y = b.y - (b.y - a.y) * t; break;
      }
      // Skipped when empty, as a rounded rectangle of no width has nothing to show.
      if (t > 0) list_->AddRectFilled(fa, fb, Color(Vec4(0.35f, 0.75f, 0.35f, 1) * tint, alpha), onScreen.size.y * 0.5f);
    } else if (auto* toggle = dynamic_cast<Toggle*>(widget)) {
      // The box is a square with the shorter side's length, placed at the top-left corner; a 120
      // by 30 toggle gets a 30 by 30 box.
      const float s = std::min(onScreen.size.x, onScreen.size.y);
      const ImVec2 box(a.x + s, a.y + s);
      list_->AddRectFilled(a, box, Color(Vec4(0.95f, 0.95f, 0.95f, 1) * tint, alpha), s * 0.15f);
      if (toggle->isOn)
        list_->AddRectFilled(ImVec2(a.x + s * 0.22f, a.y + s * 0.22f), ImVec2(box.x - s * 0.22f, box.y - s * 0.22f),
                             Color(Vec4(0.2f, 0.55f, 0.25f, 1), alpha), s * 0.1f);
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(widget)) {
      const float size = onScreen.size.y * 0.55f;
      list_->AddRectFilled(a, b, Color(Vec4(0.95f, 0.95f, 0.95f, 1) * tint, alpha), 4);
      const std::string& caption = dropdown->CaptionText();
      list_->AddText(regular_, size, ImVec2(a.x + size * 0.5f, a.y + (onScreen.size.y - size) * 0.5f),
                     Color(Vec4(0.1f, 0.1f, 0.1f, 1), alpha), caption.data(), caption.data() + caption.size());
      if (dropdown->IsExpanded()) {
        // The rows start at the bottom edge of the closed box, and each is as tall as that box.
        float y = b.y;
        for (const std::string& option : dropdown->options) {
          list_->AddRectFilled(ImVec2(a.x, y), ImVec2(b.x, y + onScreen.size.y), Color(Vec4(1, 1, 1, 0.97f), alpha));
          list_->AddText(regular_, size, ImVec2(a.x + size * 0.5f, y + (onScreen.size.y - size) * 0.5f),
                         Color(Vec4(0.1f, 0.1f, 0.1f, 1), alpha), option.data(), option.data() + option.size());
          y += onScreen.size.y;
        }
      }
    }
  }
  const Transform& node = object.Node();
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    GameObject& child = node.Children()[i]->Owner();
    // An inactive child hides its whole subtree, as the recursion stops here.
    if (!child.ActiveInHierarchy()) continue;
    DrawTree(child, ChildSpace(space, child), depth + 1);
  }
  // The keyboard's focus: a bright frame around the widget, over its label.
  if (widget && widget == focused_) {
    const float pad = 4;
    const ImVec2 a(onScreen.min.x - pad, onScreen.min.y - pad), b(onScreen.Max().x + pad, onScreen.Max().y + pad);
    // The dark stroke is 7 wide and the bright one over it 4, which leaves 1.5 pixels of dark on
    // either side, so the frame stands out on light backgrounds too.
    list_->AddRect(a, b, Color(Vec4(0.1f, 0.1f, 0.12f, 0.9f), 1), 8, 0, 7);
    list_->AddRect(a, b, Color(Vec4(1, 0.86f, 0.3f, 1), 1), 8, 0, 4);
  }
}

// Works out the rectangle, its colour and the part of the texture to show, then draws it as a pie,
// a plain rectangle, one textured quad or nine slices. Empty rectangles and nearly transparent
// images are skipped.
void UiDrawer::DrawImage(Image& image, const UiSpace& space, Vec4 tint) {
  const ScreenRect r = space.OnScreen();
  if (r.size.x <= 0 || r.size.y <= 0) return;
  const float alpha = image.DrawnAlpha() * tint.w;
  if (alpha <= 0.002f) return;
  // The colour's own alpha is replaced by 1 because alpha is passed separately, from DrawnAlpha
  // and the tint.
  const ImU32 col = Color(Vec4(Vec3(image.color) * Vec3(tint), 1), alpha);
  const unsigned texture = SpriteTexture(image.sprite);
  ImVec2 a = V(r.min), b = V(r.Max());
  ImVec2 uvA(0, 0), uvB(1, 1);
  if (image.type == ImageType::Filled) {
    const float f = image.FillAmount();
    if (f <= 0) return;
    if (image.fillMethod == FillMethod::Horizontal) {
      // The rectangle and its texture range are cut by the same fraction, so the picture is
      // uncovered rather than squeezed: at f = 0.25, a 200 pixel image shows its left 50 pixels
      // and u from 0 to 0.25.
      if (image.fillOrigin == 0) b.x = a.x + (b.x - a.x) * f, uvB.x = f;
      else a.x = b.x - (b.x - a.x) * f, uvA.x = 1 - f;
    } else if (image.fillMethod == FillMethod::Vertical) {
      // Origin 0 fills from the bottom, which in these coordinates means moving the upper edge
      // down.
      if (image.fillOrigin == 0) a.y = b.y - (b.y - a.y) * f, uvA.y = 1 - f;
      else b.y = a.y + (b.y - a.y) * f, uvB.y = f;
    } else {
      // Radial: a pie from the centre, starting at the origin's side.
      const float sweep = (image.fillMethod == FillMethod::Radial360 ? 2 : image.fillMethod == FillMethod::Radial180 ? 1 : 0.5f) *
                          3.14159265f * f;
      // Origin 0 gives half pi, which points down because y grows downwards; each step of the
      // origin adds a quarter turn clockwise, so 1 starts at the left and 2 at the top. The sweep
      // above is half a turn for Radial360 at f = 0.5.
      const float start = -3.14159265f * 0.5f + static_cast<float>(image.fillOrigin) * 3.14159265f * 0.5f + 3.14159265f;
      const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
      // Half the diagonal of a square is about 0.707 of its side, so 0.72 of the longer side
      // reaches past the corners. The clip rectangle trims the pie to the image.
      const float radius = std::max(b.x - a.x, b.y - a.y) * 0.72f;
      list_->PushClipRect(a, b, true);
      list_->PathLineTo(c);
      const float from = start, to = image.fillClockwise ? start + sweep : start - sweep;
      list_->PathArcTo(c, radius, from, to, 48);
      list_->PathFillConvex(col);
      list_->PopClipRect();
      // A radial fill is finished here in the flat colour; the texture is not used for it.
      return;
    }
  }
  // Texture 0 stands for an image without a sprite or one that failed to load; both appear as a
  // rectangle in the image's colour.
  if (!texture) {
    list_->AddRectFilled(a, b, col);
    return;
  }
  const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture));
  if (image.type != ImageType::Sliced) {
    list_->AddImage(id, a, b, uvA, uvB, col);
    return;
  }
  // Sliced: the corners (a quarter of the picture each way) keep their size
  // in layout units, the edges stretch along, the middle both ways.
  const Sprite& sprite = SpriteNamed(image.sprite);
  // A quarter of the shorter side, in sprite pixels: a 64 by 32 picture has a border of 8.
  const float border = 0.25f * std::min(sprite.width, sprite.height);
  // Capped at half the rectangle, so opposite corners meet in a small image instead of
  // overlapping.
  const float bx = std::min(border * space.scale.x, (b.x - a.x) * 0.5f), by = std::min(border * space.scale.y, (b.y - a.y) * 0.5f);
  // Four cuts each way bound the nine cells. From 0 to 100 with a border of 8 they are 0, 8, 92
  // and 100. When the corners meet, the middle cells have no extent and the loop leaves them out.
  const float xs[4] = {a.x, a.x + bx, b.x - bx, b.x}, ys[4] = {a.y, a.y + by, b.y - by, b.y};
  const float us[4] = {0, 0.25f, 0.75f, 1}, vs[4] = {0, 0.25f, 0.75f, 1};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
        list_->AddImage(id, ImVec2(xs[column], ys[row]), ImVec2(xs[column + 1], ys[row + 1]), ImVec2(us[column], vs[row]),
                        ImVec2(us[column + 1], vs[row + 1]), col);
}

// ---- Text ----------------------------------------------------------------------

void UiDrawer::DrawLabel(Text& text, const UiSpace& space) {
  // Lays the text out in a first pass and draws it in a second. The first cuts it into pieces of
  // one word each, with position, style and line number; the second can then align whole lines,
  // whose width and height are known only once they are complete.
  const ScreenRect r = space.OnScreen();
  const float alpha = text.DrawnAlpha();
  if (alpha <= 0.002f || text.text.empty() || r.size.x <= 0) return;
  const float scale = space.scale.y;
  const float baseSize = static_cast<float>(text.fontSize) * scale;
  const bool baseBold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
  const bool baseItalic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
  pieces_.clear();
  lines_.clear();
  // There is always at least one line, so lines_.back() is valid even before the first piece is
  // added.
  lines_.push_back({0, 0});

  // Runs of one style: a rich text's spans, or the whole label.
  const char* plain = nullptr;
  std::size_t plainSize = 0;
  static const RichSpan kWhole{};
  const RichTextLayout* layout = nullptr;
  if (auto* rich = dynamic_cast<RichText*>(&text)) {
    // The pieces hold offsets into this plain text, so the layout has to stay unchanged until the
    // drawing below is done.
    layout = &rich->Layout();
    plain = layout->plain.data();
    plainSize = layout->plain.size();
  } else {
    plain = text.text.data();
    plainSize = text.text.size();
  }
  const std::size_t spanCount = layout ? layout->spans.size() : 1;
  // Declared outside the span loop, since a change of style in mid-line must carry on where the
  // previous span ended.
  float x = 0;
  const float maxWidth = r.size.x;
  for (std::size_t s = 0; s < spanCount; ++s) {
    const RichSpan& span = layout ? layout->spans[s] : kWhole;
    const std::uint32_t begin = layout ? span.begin : 0;
    const std::uint32_t end = layout ? span.end : static_cast<std::uint32_t>(plainSize);
    // A span can add bold or italic to the label's style but not take it away.
    ImFont* font = FontFor(baseBold || span.bold, baseItalic || span.italic);
    const float size = span.size > 0 ? span.size * scale : baseSize;
    // DrawnAlpha already holds the label colour's own alpha.
    const ImU32 color = Color(span.hasColor ? span.color : Vec4(Vec3(text.color), 1), alpha);
    std::uint32_t at = begin;
    while (at < end) {
      if (plain[at] == '\n') {
        lines_.push_back({0, 0});
        x = 0;
        ++at;
        continue;
      }
      // A word and the spaces after it.
      std::uint32_t stop = at;
      while (stop < end && plain[stop] != ' ' && plain[stop] != '\n') ++stop;
      while (stop < end && plain[stop] == ' ') ++stop;
      // The width includes the trailing spaces, so that the next word starts after them.
      float width = font->CalcTextSizeA(size, FLT_MAX, 0, plain + at, plain + stop).x;
      // With a maximum of 100, a 40 wide word at x = 70 would reach 110 and moves to a new line.
      // The test x > 0 lets a word wider than the label stay on its line instead of leaving an
      // empty one before it. The 0.5 absorbs rounding.
      if (text.wrap && x > 0 && x + width > maxWidth + 0.5f) {
        lines_.push_back({0, 0});
        x = 0;
      }
      pieces_.push_back({at, stop, font, size, color, x, width, static_cast<int>(lines_.size()) - 1, span.underline,
                         span.strikethrough});
      x += width;
      Line& line = lines_.back();
      // Trailing spaces do not count towards where a line's alignment puts it.
      std::uint32_t visible = stop;
      while (visible > at && plain[visible - 1] == ' ') --visible;
      const float visibleWidth = visible == stop ? width : font->CalcTextSizeA(size, FLT_MAX, 0, plain + at, plain + visible).x;
      line.width = std::max(line.width, x - width + visibleWidth);
      line.height = std::max(line.height, size * 1.17f);
      at = stop;
    }
    // Gives a height to a last line that received no pieces, such as the one after a final
    // newline.
    lines_.back().height = std::max(lines_.back().height, size * 1.17f);
  }
  float total = 0;
  for (const Line& l : lines_) total += l.height;
  const int align = static_cast<int>(text.alignment);
  // Column 0 is left, 1 centre, 2 right; row 0 is top, 1 middle, 2 bottom.
  const int column = align % 3, row = align / 3;
  // For 40 pixels of text in a 100 pixel rectangle, the offset is 0, 30 or 60. Text taller than
  // its rectangle gets a negative offset and spills over, evenly on both sides when it is centred.
  float y = r.min.y + (row == 0 ? 0 : row == 1 ? (r.size.y - total) * 0.5f : r.size.y - total);
  std::size_t p = 0;
  for (int li = 0; li < static_cast<int>(lines_.size()); ++li) {
    const Line& line = lines_[static_cast<std::size_t>(li)];
    const float left = r.min.x + (column == 0 ? 0 : column == 1 ? (r.size.x - line.width) * 0.5f : r.size.x - line.width);
    // Pieces were stored in line order, so p just moves on and the whole list is walked once.
    for (; p < pieces_.size() && pieces_[p].line == li; ++p) {
      const Piece& piece = pieces_[p];
      // Where the piece's top goes. Smaller pieces are lowered to share the line's bottom: in a
      // line of size 40 (46.8 high), a piece of size 20 starts 23.4 lower.
      const float baseline = y + (line.height - piece.size * 1.17f);
      list_->AddText(piece.font, piece.size, ImVec2(left + piece.x, baseline), piece.color, plain + piece.begin,
                     plain + piece.end);
      // The piece's width includes its trailing spaces, so the underline runs on unbroken between
      // words.
      if (piece.underline)
        list_->AddLine(ImVec2(left + piece.x, baseline + piece.size * 1.05f),
                       ImVec2(left + piece.x + piece.width, baseline + piece.size * 1.05f), piece.color,
                       std::max(1.0f, piece.size * 0.06f));
      if (piece.strike)
        list_->AddLine(ImVec2(left + piece.x, baseline + piece.size * 0.6f),
                       ImVec2(left + piece.x + piece.width, baseline + piece.size * 0.6f), piece.color,
                       std::max(1.0f, piece.size * 0.06f));
    }
    y += line.height;
  }
}

// ---- Touch controls ---------------------------------------------------------------

void UiDrawer::DrawTouchControls(const DeviceInput::TouchControls& t) {
  // Everything below is placed in the pixel positions DeviceInput reports, with no canvas in
  // between.
  if (!t.shown) return;
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  const ImU32 edge = Color(Vec4(1, 1, 1, 0.55f), 1), shade = Color(Vec4(0.05f, 0.08f, 0.12f, 0.35f), 1);
  // The joystick: a ring the knob moves in.
  const float base = DeviceInput::kJoystickRadius + 24;
  list->AddCircleFilled(V(t.joystickBase), base, shade, 48);
  list->AddCircle(V(t.joystickBase), base, edge, 48, 3);
  list->AddCircleFilled(V(t.knob), 38, Color(Vec4(0.92f, 0.95f, 1, t.joystickHeld ? 0.9f : 0.65f), 1), 32);
  list->AddCircle(V(t.knob), 38, Color(Vec4(0.1f, 0.12f, 0.15f, 0.5f), 1), 32, 2);
  // The look pad: a faint panel with arrows to every side.
  if (t.lookPadMax.x > t.lookPadMin.x + 40 && t.lookPadMax.y > t.lookPadMin.y + 40) {
    list->AddRectFilled(V(t.lookPadMin), V(t.lookPadMax), Color(Vec4(1, 1, 1, t.lookHeld ? 0.14f : 0.07f), 1), 18);
    list->AddRect(V(t.lookPadMin), V(t.lookPadMax), Color(Vec4(1, 1, 1, 0.3f), 1), 18, 0, 2);
    const Vec2 c = (t.lookPadMin + t.lookPadMax) * 0.5f;
    const ImU32 arrow = Color(Vec4(1, 1, 1, 0.45f), 1);
    for (int k = 0; k < 4; ++k) {
      const Vec2 d = k == 0 ? Vec2(1, 0) : k == 1 ? Vec2(-1, 0) : k == 2 ? Vec2(0, 1) : Vec2(0, -1);
      // Perpendicular to d, so one formula serves all four arrows: the tip lies 46 pixels from the
      // centre, and the base 30 pixels out, reaching 10 to each side.
      const Vec2 side(-d.y, d.x);
      list->AddTriangleFilled(V(c + d * 46.0f), V(c + d * 30.0f + side * 10.0f), V(c + d * 30.0f - side * 10.0f), arrow);
    }
    const char* label = "LOOK";
    const ImVec2 size = bold_->CalcTextSizeA(20, FLT_MAX, 0, label);
    list->AddText(bold_, 20, ImVec2(c.x - size.x * 0.5f, c.y - size.y * 0.5f), arrow, label);
  }
  // Label size follows the radius, and the measured extent centres the text in the circle.
  auto button = [&](const DeviceInput::TouchButton& b, const char* label) {
    const Vec4 fill = b.held ? Vec4(0.95f, 0.7f, 0.2f, 0.9f) : Vec4(0.12f, 0.32f, 0.62f, 0.8f);
    list->AddCircleFilled(V(b.center), b.radius, Color(fill, 1), 40);
    list->AddCircle(V(b.center), b.radius, edge, 40, 3);
    const float size = b.radius * 0.42f;
    const ImVec2 extent = bold_->CalcTextSizeA(size, FLT_MAX, 0, label);
    list->AddText(bold_, size, ImVec2(b.center.x - extent.x * 0.5f, b.center.y - extent.y * 0.5f),
                  Color(Vec4(1), 1), label);
  };
  button(t.jump, "JUMP");
  button(t.run, "RUN");
}

// ---- HUD markers -----------------------------------------------------------------

void UiDrawer::DrawMarkers(Engine& engine) {
  // Without a projector there are no positions to draw, so the markers are left out altogether.
  HudMarkerProjector* projector = HudMarkerProjector::Find(engine);
  if (!projector) return;
  // Markers grow with the player's HUD scale like the rest of the HUD.
  const float k = Clamp(engine.GetService<UiInput>().HudScale(), kMinHudScale, kMaxHudScale);
  for (HudMarker* marker : projector->Markers()) {
    if (!marker || !marker->Enabled()) continue;
    const HudMarkerView& view = marker->View();
    if (!view.visible) continue;
    const ImVec2 at = V(view.screenPosition);
    const ImU32 fill = Color(Vec4(1, 0.82f, 0.2f, 1), 1), outline = Color(Vec4(0.1f, 0.1f, 0.1f, 0.8f), 1);
    const unsigned icon = SpriteTexture(marker->icon);
    if (view.onScreen) {
      if (icon)
        list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(icon)), ImVec2(at.x - 16 * k, at.y - 16 * k),
                        ImVec2(at.x + 16 * k, at.y + 16 * k));
      else {
        list_->AddCircleFilled(at, 11 * k, fill, 24);
        list_->AddCircle(at, 11 * k, outline, 24, 2);
      }
    } else {
      // An arrow at the screen's edge, pointing the way to the target.
      const float a = glm::radians(view.angle);
      // An angle of 0 points up and 90 points right, since y grows downwards; side is dir turned a
      // quarter clockwise.
      const ImVec2 dir(std::sin(a), -std::cos(a)), side(-dir.y, dir.x);
      // Negative means not looked up yet, 0 means no picture, and anything else is the texture.
      // The file is therefore looked for once, at the first off-screen marker.
      if (edgeArrow_ < 0) {
        // Optional: without the picture the arrow is drawn as a triangle, and that is no error.
        std::error_code ec;
        edgeArrow_ = std::filesystem::is_regular_file(SpritePath(contentDir_, kEdgeArrowSprite), ec)
                         ? static_cast<long long>(SpriteTexture(kEdgeArrowSprite))
                         : 0;
      }
      if (const unsigned arrow = static_cast<unsigned>(edgeArrow_)) {
        // The picture points up; turned to point the way, about its centre.
        const float h = 18 * k;
        // Maps the picture's own axes to the screen: x runs along side and y along dir, so y = 1
        // is the edge that leads. That edge takes the texture's top row below.
        auto corner = [&](float x, float y) {
          return ImVec2(at.x + (side.x * x + dir.x * y) * h, at.y + (side.y * x + dir.y * y) * h);
        };
        list_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(arrow)), corner(-1, 1),
                            corner(1, 1), corner(1, -1), corner(-1, -1), ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1),
                            ImVec2(0, 1), fill);
      } else {
        // The tip is 14 ahead of the marker's position and the base 8 behind it, 11 to either
        // side, all times the HUD scale.
        const ImVec2 tip(at.x + dir.x * 14 * k, at.y + dir.y * 14 * k);
        const ImVec2 l(at.x + (-dir.x * 8 + side.x * 11) * k, at.y + (-dir.y * 8 + side.y * 11) * k);
        const ImVec2 rr(at.x + (-dir.x * 8 - side.x * 11) * k, at.y + (-dir.y * 8 - side.y * 11) * k);
        list_->AddTriangleFilled(tip, l, rr, fill);
        list_->AddTriangle(tip, l, rr, outline, 2);
      }
    }
    const std::string_view distance = marker->DistanceText();
    if (!distance.empty()) {
      const float size = 18 * k;
      const ImVec2 extent = regular_->CalcTextSizeA(size, FLT_MAX, 0, distance.data(), distance.data() + distance.size());
      const ImVec2 pos(at.x - extent.x * 0.5f, at.y + 16 * k);
      // A dark copy one pixel down and right is drawn first, as a shadow that keeps the distance
      // legible on bright scenes.
      list_->AddText(bold_, size, ImVec2(pos.x + 1, pos.y + 1), outline, distance.data(), distance.data() + distance.size());
      list_->AddText(bold_, size, pos, fill, distance.data(), distance.data() + distance.size());
    }
  }
}

}  // namespace platform
