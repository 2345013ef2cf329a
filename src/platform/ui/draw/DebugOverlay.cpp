/*
 * Collects frame times in a ring buffer and shows them, with render counts and the scene tree, in
 * Dear ImGui windows. The check boxes in the main window write to switches_, which ApplySwitches
 * copies to the DebugDraw layers. AddDebugLines then draws the wireframes and navigation edges as
 * debug segments and turns the collected segments into ribbons in the render frame. The vector of
 * colliders is a member so that its storage is reused from frame to frame.
 */
#include "platform/ui/draw/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <typeindex>

#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationService.h"
#include "platform/physics/Collider.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/RenderScene.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace platform {

// Writes the three times at the same index, so one position in the arrays stands for one frame.
// Once the ring is full, the newest entry replaces the oldest.
void DebugOverlay::Record(const FrameTimes& t) {
  simulation_[static_cast<std::size_t>(cursor_)] = t.simulation;
  render_[static_cast<std::size_t>(cursor_)] = t.render;
  ui_[static_cast<std::size_t>(cursor_)] = t.ui;
  // Now points at the oldest entry, the next to be overwritten; after index 239 it returns to 0.
  cursor_ = (cursor_ + 1) % kHistory;
}

// Draws one tree node and calls itself for the children. Contents are built for opened nodes
// alone, so a collapsed branch costs a single row however large it is.
void DebugOverlay::DrawObject(GameObject& object, const Engine& engine) {
  // Every node has the same label, "##object", so the object's address is what keeps their open
  // states apart.
  ImGui::PushID(&object);
  const bool open = ImGui::TreeNodeEx("##object", object.ActiveInHierarchy() ? 0 : ImGuiTreeNodeFlags_None, "%s%s",
                                      object.Name().c_str(), object.ActiveInHierarchy() ? "" : "  (inactive)");
  // TreePop belongs to an open node only, while the PopID at the end must run either way to match
  // PushID.
  if (open) {
    const Transform& node = object.Node();
    const Vec3 p = node.LocalPosition(), r = node.LocalEulerAngles(), s = node.LocalScale();
    ImGui::TextDisabled("position %.2f %.2f %.2f  rotation %.1f %.1f %.1f  scale %.2f %.2f %.2f", p.x, p.y, p.z, r.x,
                        r.y, r.z, s.x, s.y, s.z);
    const Registry* registry = engine.GetRegistry();
    for (const auto& c : object.Components()) {
      const Component& component = *c;
      // The transform's values are already printed above, so it gets no node in the component
      // list.
      if (dynamic_cast<const Transform*>(&component)) continue;
      // Applied to a reference of a polymorphic class, typeid gives the actual type, such as
      // Slider, rather than Component.
      const std::type_index kind(typeid(component));
      const TypeInfo* type = registry ? registry->FindComponent(kind) : nullptr;
      const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
      // Without a registry, or for a type it does not know, the language runtime's own type name
      // is shown and the field list stays empty.
      const char* name = type ? type->name.c_str() : kind.name();
      if (ImGui::TreeNode(c.get(), "%s%s", name, behaviour && !behaviour->Enabled() ? "  (disabled)" : "")) {
        // Goes from the class to its bases, so a Button lists onClick first and then the
        // interactable it gets from Selectable.
        for (const TypeInfo* t = type; t; t = t->base)
          for (const FieldInfo& f : t->fields) ImGui::BulletText("%s", f.name.c_str());
        ImGui::TreePop();
      }
    }
    for (Transform* child : node.Children()) DrawObject(child->Owner(), engine);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void DebugOverlay::Draw(Engine& engine, const RenderStats& stats, const RenderFrame& frame) {
  // Comes before the visibility test, so a content error appears even while the overlay is
  // switched off.
  if (!error_.empty()) {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("Content error", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "F5 reload failed; the scene runs as it was:");
    ImGui::PushTextWrapPos(900);
    ImGui::TextUnformatted(error_.c_str());
    ImGui::PopTextWrapPos();
    ImGui::End();
  }
  if (!visible_) return;
  // FirstUseEver sets position and size just once, which leaves the developer free to move and
  // resize the window. The error window above uses Always and stays in its corner.
  ImGui::SetNextWindowPos(ImVec2(10, 120), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
  ImGui::Begin("Zumbrel (F3)");
  // The entry written last is the one before the cursor. Adding kHistory keeps the result from
  // going negative: with the cursor at 0 this gives 239.
  const int last = (cursor_ + kHistory - 1) % kHistory;
  ImGui::Text("simulation %.2f ms  render %.2f ms  UI %.2f ms", simulation_[static_cast<std::size_t>(last)],
              render_[static_cast<std::size_t>(last)], ui_[static_cast<std::size_t>(last)]);
  // Passing the cursor as the offset starts the plot at the oldest entry, so time runs from left
  // to right. The scale is fixed at 0 to 33 ms, which keeps the three plots comparable.
  ImGui::PlotLines("simulation", simulation_.data(), kHistory, cursor_, nullptr, 0, 33, ImVec2(0, 40));
  ImGui::PlotLines("render", render_.data(), kHistory, cursor_, nullptr, 0, 33, ImVec2(0, 40));
  ImGui::PlotLines("UI", ui_.data(), kHistory, cursor_, nullptr, 0, 33, ImVec2(0, 40));
  ImGui::Text("draw calls %d  triangles %lld  batches %d  instances %d", stats.drawCalls,
              static_cast<long long>(stats.triangles), stats.batches, stats.instances);
  ImGui::Text("mesh renderers %d, culled %d, particles %zu", frame.meshRenderers, frame.culled, frame.particles.size());
  float scale = engine.GetClock().Scale();
  // SliderFloat returns true when the value was changed, so the clock is not written to in other
  // frames.
  if (ImGui::SliderFloat("time scale", &scale, 0, 4)) engine.GetClock().SetScale(scale);
  ImGui::Checkbox("collider wireframes", &switches_.colliders);
  ImGui::SameLine();
  ImGui::Checkbox("navigation mesh", &switches_.navigation);
  ImGui::Checkbox("ground probe and forward rays", &switches_.rays);
  ImGui::SameLine();
  ImGui::Checkbox("gizmos", &switches_.gizmos);
  ImGui::Separator();
  for (const auto& scene : engine.Scenes().Loaded()) {
    if (!ImGui::CollapsingHeader(scene->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
    for (GameObject* root : scene->Roots()) DrawObject(*root, engine);
  }
  ImGui::End();
}

// With a layer on, the service is requested through GetService; with all of them off, it is merely
// looked up, and if there is none there is nothing to switch off.
void DebugOverlay::ApplySwitches(Engine& engine) const {
  const bool any = switches_.colliders || switches_.navigation || switches_.rays || switches_.gizmos;
  DebugDraw* draw = any ? &engine.GetService<DebugDraw>() : engine.FindService<DebugDraw>();
  if (!draw) return;
  draw->SetLayer(DebugLayer::Colliders, switches_.colliders);
  draw->SetLayer(DebugLayer::Navigation, switches_.navigation);
  draw->SetLayer(DebugLayer::Rays, switches_.rays);
  draw->SetLayer(DebugLayer::Gizmos, switches_.gizmos);
}

void DebugOverlay::AddDebugLines(Engine& engine, const RenderGatherer& gatherer, RenderFrame& frame) {
  // Repeated here because the check boxes may have changed since the last call; the wireframes
  // below should follow the current switches.
  ApplySwitches(engine);
  DebugDraw* draw = engine.FindService<DebugDraw>();
  if (!draw) return;
  if (switches_.colliders) {
    // FindAll receives the same vector each time, so last frame's pointers have to go first; some
    // of those colliders may no longer exist.
    colliders_.clear();
    FindAll<Collider>(colliders_);
    for (Collider* c : colliders_) {
      if (!c->Enabled()) continue;
      const Mat4 m = c->Node().LocalToWorld();
      // Triggers are amber, solid colliders green.
      const Vec4 color = c->IsTrigger() ? Vec4(1, 0.8f, 0.2f, 0.9f) : Vec4(0.2f, 1, 0.4f, 0.9f);
      if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        DebugDraw::WireBox(m, box->Center(), box->Size(), color, DebugLayer::Colliders);
      } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        // The lengths of the matrix's first three columns are its scale along each axis. A sphere
        // stays round and takes the largest: scale (1, 2, 3) turns a radius of 0.5 into 1.5.
        const float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        DebugDraw::WireSphere(Vec3(m * Vec4(sphere->Center(), 1)), sphere->Radius() * s, color, DebugLayer::Colliders);
      } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
        // A capsule is shown as its bounding box with a fainter sphere at each end.
        const float d = capsule->Radius() * 2;
        DebugDraw::WireBox(m, capsule->Center(), Vec3(d, capsule->Height(), d), color, DebugLayer::Colliders);
        // Distance from the middle to each end sphere's centre: height 2 and radius 0.5 give 0.5.
        // When the height is below the diameter this is held at 0, and both spheres coincide.
        const float half = std::max(0.0f, capsule->Height() * 0.5f - capsule->Radius());
        for (float y : {-half, half})
          DebugDraw::WireSphere(Vec3(m * Vec4(capsule->Center() + Vec3(0, y, 0), 1)), capsule->Radius(),
                                color * Vec4(1, 1, 1, 0.5f), DebugLayer::Colliders);
      }
    }
  }
  if (switches_.navigation)
    if (auto* navigation = engine.FindService<NavigationService>()) {
      // Lifted a little, so the lines are not lost in the ground they lie on.
      const Vec3 lift(0, 0.05f, 0);
      navigation->Mesh().ForEachEdge([&](Vec3 a, Vec3 b) {
        DebugDraw::Line(a + lift, b + lift, Vec4(0.25f, 0.8f, 1, 0.85f), DebugLayer::Navigation);
      });
    }
  // Has to follow the drawing above, so that this frame's wireframes are among the segments.
  for (const DebugSegment& s : draw->Segments()) {
    // Wide enough to see at a distance, thin close by.
    const float distance = glm::length((s.from + s.to) * 0.5f - frame.camera.position);
    // Width grows with the distance from the camera to the segment's midpoint: 10 units away gives
    // 0.04. Below 3.75 units it stays at 0.015, and beyond 75 at 0.3.
    gatherer.AddLine(frame, s.from, s.to, Clamp(distance * 0.004f, 0.015f, 0.3f), s.color, s.color);
  }
}

}  // namespace platform
