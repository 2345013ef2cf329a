// The developer's overlay (F3): Dear ImGui windows with the frame-time plot
// (simulation, render, UI), draw calls and triangles, the scene tree with
// each object's components and serialised fields, the time scale, and the
// switches of the debug-draw layers (collider wireframes, the navigation
// mesh, the characters' rays, game gizmos). It also shows the last content
// error on screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class Collider;
class Engine;
class GameObject;
class RenderGatherer;
struct RenderFrame;
struct RenderStats;

struct DebugDrawSwitches {
  bool colliders = false;
  bool navigation = false;
  bool rays = false;
  bool gizmos = false;
};

struct FrameTimes {
  float simulation = 0, render = 0, ui = 0;  // milliseconds
};

class DebugOverlay {
 public:
  bool Visible() const { return visible_; }
  void Toggle() { visible_ = !visible_; }
  const DebugDrawSwitches& Switches() const { return switches_; }
  DebugDrawSwitches& Switches() { return switches_; }

  void Record(const FrameTimes& times);
  // A content error to show until the next successful reload ("" clears it).
  void SetError(std::string error) { error_ = std::move(error); }
  const std::string& Error() const { return error_; }

  // The overlay's windows for this UI frame (between UiDrawer's Begin and End).
  void Draw(Engine& engine, const RenderStats& stats, const RenderFrame& frame);
  // Hands the switches to the engine's debug drawing; call before a step, so
  // the moments of that step draw their gizmos.
  void ApplySwitches(Engine& engine) const;
  // The frame's debug lines (the wireframes and mesh the overlay draws itself,
  // and every gizmo drawn during the step) into the frame, as thin ribbons.
  void AddDebugLines(Engine& engine, const RenderGatherer& gatherer, RenderFrame& frame);

 private:
  void DrawObject(GameObject& object, const Engine& engine);
  static constexpr int kHistory = 240;
  bool visible_ = false;
  DebugDrawSwitches switches_;
  std::array<float, kHistory> simulation_{}, render_{}, ui_{};
  int cursor_ = 0;
  std::string error_;
  std::vector<Collider*> colliders_;
};

}  // namespace platform
