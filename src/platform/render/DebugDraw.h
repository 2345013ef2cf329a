// Gizmos for developers: world-space lines, wire boxes and wire spheres that
// any component may draw, from the engine or from a game folder. What is
// drawn lives for one frame: the window draws the frame's gizmos over the
// scene and they are gone at the next frame's input. A call whose layer is
// switched off (the debug overlay holds the switches; headless, every layer
// is off) returns at once, so gizmo code may stay in shipped components.
//
//   platform::DebugDraw::Line(from, to, platform::DebugDraw::kRed, platform::DebugLayer::Rays);
//   platform::DebugDraw::WireBox(node.LocalToWorld(), center, size, platform::DebugDraw::kYellow);
//   platform::DebugDraw::WireSphere(node.Position(), 0.5f, {0, 1, 1, 0.8f});
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace platform {

// What a gizmo shows; the overlay switches each layer on and off.
enum class DebugLayer : std::uint8_t {
  Gizmos,      // trigger volumes, targets and other markers of game objects
  Colliders,   // collider wireframes
  Navigation,  // the navigation mesh's polygons
  Rays,        // the characters' ground probe and forward ray
  kCount
};

struct DebugSegment {
  Vec3 from, to;
  Vec4 color;
};

class DebugDraw final : public Service {
 public:
  static inline const Vec4 kRed{1, 0.2f, 0.2f, 1}, kGreen{0.2f, 1, 0.4f, 1}, kBlue{0.3f, 0.5f, 1, 1},
      kYellow{1, 0.85f, 0.2f, 1}, kCyan{0.2f, 0.9f, 1, 1}, kWhite{1, 1, 1, 1};

  explicit DebugDraw(Engine&) { segments_.reserve(kReserved); }
  // Last frame's gizmos go before the new frame's moments draw theirs.
  void OnInput() override { segments_.clear(); }

  // ---- Drawing, on the running engine. -------------------------------------
  // Whether a layer is shown: a caller may skip working out what to draw.
  static bool Wants(DebugLayer layer);
  static void Line(Vec3 from, Vec3 to, Vec4 color, DebugLayer layer = DebugLayer::Gizmos);
  // From `origin` along `direction` (any length) for `length` metres.
  static void Ray(Vec3 origin, Vec3 direction, float length, Vec4 color, DebugLayer layer = DebugLayer::Gizmos);
  // A box of `size` about `center`, both in the space of `toWorld` (a node's LocalToWorld, say).
  static void WireBox(const Mat4& toWorld, Vec3 center, Vec3 size, Vec4 color, DebugLayer layer = DebugLayer::Gizmos);
  static void WireBox(Vec3 center, Vec3 size, Quat rotation, Vec4 color, DebugLayer layer = DebugLayer::Gizmos);
  // Three rings, one about each axis.
  static void WireSphere(Vec3 center, float radius, Vec4 color, DebugLayer layer = DebugLayer::Gizmos);

  // ---- The overlay's side. ---------------------------------------------------
  void SetLayer(DebugLayer layer, bool on) { on_[static_cast<std::size_t>(layer)] = on; }
  bool LayerOn(DebugLayer layer) const { return on_[static_cast<std::size_t>(layer)]; }
  const std::vector<DebugSegment>& Segments() const { return segments_; }
  void Add(Vec3 from, Vec3 to, Vec4 color, DebugLayer layer);

 private:
  // Enough for a town's colliders and navigation mesh without growing.
  static constexpr std::size_t kReserved = 1 << 15;
  // A frame draws at most this many; the rest are dropped, so a gizmo drawn
  // in a loop by mistake cannot eat the memory.
  static constexpr std::size_t kMaxSegments = 1 << 18;
  std::array<bool, static_cast<std::size_t>(DebugLayer::kCount)> on_{};
  std::vector<DebugSegment> segments_;
};

}  // namespace platform
