#include "platform/ui/draw/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <typeindex>

#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderScene.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace platform {

void DebugOverlay::Record(const FrameTimes& t) {
  simulation_[static_cast<std::size_t>(cursor_)] = t.simulation;
  render_[static_cast<std::size_t>(cursor_)] = t.render;
  ui_[static_cast<std::size_t>(cursor_)] = t.ui;
  cursor_ = (cursor_ + 1) % kHistory;
}

void DebugOverlay::DrawObject(GameObject& object, const Engine& engine) {
  ImGui::PushID(&object);
  const bool open = ImGui::TreeNodeEx("##object", object.ActiveInHierarchy() ? 0 : ImGuiTreeNodeFlags_None, "%s%s",
                                      object.Name().c_str(), object.ActiveInHierarchy() ? "" : "  (inactive)");
  if (open) {
    const Transform& node = object.Node();
    const Vec3 p = node.LocalPosition(), r = node.LocalEulerAngles(), s = node.LocalScale();
    ImGui::TextDisabled("position %.2f %.2f %.2f  rotation %.1f %.1f %.1f  scale %.2f %.2f %.2f", p.x, p.y, p.z, r.x,
                        r.y, r.z, s.x, s.y, s.z);
    const Registry* registry = engine.GetRegistry();
    for (const auto& c : object.Components()) {
      const Component& component = *c;
      if (dynamic_cast<const Transform*>(&component)) continue;
      const std::type_index kind(typeid(component));
      const TypeInfo* type = registry ? registry->FindComponent(kind) : nullptr;
      const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
      const char* name = type ? type->name.c_str() : kind.name();
      if (ImGui::TreeNode(c.get(), "%s%s", name, behaviour && !behaviour->Enabled() ? "  (disabled)" : "")) {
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
  ImGui::SetNextWindowPos(ImVec2(10, 120), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
  ImGui::Begin("Zumbrel (F3)");
  const int last = (cursor_ + kHistory - 1) % kHistory;
  ImGui::Text("simulation %.2f ms  render %.2f ms  UI %.2f ms", simulation_[static_cast<std::size_t>(last)],
              render_[static_cast<std::size_t>(last)], ui_[static_cast<std::size_t>(last)]);
  ImGui::PlotLines("simulation", simulation_.data(), kHistory, cursor_, nullptr, 0, 33, ImVec2(0, 40));
  ImGui::PlotLines("render", render_.data(), kHistory, cursor_, nullptr, 0, 33, ImVec2(0, 40));
  ImGui::PlotLines("UI", ui_.data(), kHistory, cursor_, nullptr, 0, 33, ImVec2(0, 40));
  ImGui::Text("draw calls %d  triangles %lld  batches %d  instances %d", stats.drawCalls,
              static_cast<long long>(stats.triangles), stats.batches, stats.instances);
  ImGui::Text("mesh renderers %d, culled %d, particles %zu", frame.meshRenderers, frame.culled, frame.particles.size());
  float scale = engine.GetClock().Scale();
  if (ImGui::SliderFloat("time scale", &scale, 0, 4)) engine.GetClock().SetScale(scale);
  ImGui::Checkbox("collider wireframes", &switches_.colliders);
  ImGui::Separator();
  for (const auto& scene : engine.Scenes().Loaded()) {
    if (!ImGui::CollapsingHeader(scene->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
    for (GameObject* root : scene->Roots()) DrawObject(*root, engine);
  }
  ImGui::End();
}

namespace {

void Box(const RenderGatherer& g, RenderFrame& frame, const Mat4& m, Vec3 center, Vec3 size, Vec4 color) {
  const Vec3 h = size * 0.5f;
  Vec3 c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = Vec3(m * Vec4(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z), 1));
  const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) g.AddLine(frame, c[e[0]], c[e[1]], 0.03f, color, color);
}

void Ring(const RenderGatherer& g, RenderFrame& frame, const Mat4& m, Vec3 center, float r, int axis, Vec4 color) {
  constexpr int kSides = 24;
  for (int i = 0; i < kSides; ++i) {
    auto at = [&](int k) {
      const float a = 6.2831853f * static_cast<float>(k) / kSides;
      Vec3 p(0);
      p[(axis + 1) % 3] = std::cos(a) * r;
      p[(axis + 2) % 3] = std::sin(a) * r;
      return Vec3(m * Vec4(center + p, 1));
    };
    g.AddLine(frame, at(i), at(i + 1), 0.03f, color, color);
  }
}

}  // namespace

void DebugOverlay::AddDebugLines(Engine&, const RenderGatherer& gatherer, RenderFrame& frame) const {
  if (!switches_.colliders) return;
  std::vector<Collider*> colliders;
  FindAll<Collider>(colliders);
  for (Collider* c : colliders) {
    if (!c->Enabled()) continue;
    const Mat4 m = c->Node().LocalToWorld();
    const Vec4 color = c->IsTrigger() ? Vec4(1, 0.8f, 0.2f, 0.9f) : Vec4(0.2f, 1, 0.4f, 0.9f);
    if (auto* box = dynamic_cast<BoxCollider*>(c)) Box(gatherer, frame, m, box->Center(), box->Size(), color);
    else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
      for (int axis = 0; axis < 3; ++axis) Ring(gatherer, frame, m, sphere->Center(), sphere->Radius(), axis, color);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
      const float half = std::max(0.0f, capsule->Height() * 0.5f - capsule->Radius());
      for (float y : {-half, 0.0f, half}) Ring(gatherer, frame, m, capsule->Center() + Vec3(0, y, 0), capsule->Radius(), 1, color);
      Box(gatherer, frame, m, capsule->Center(), Vec3(capsule->Radius() * 2, capsule->Height(), capsule->Radius() * 2), color * Vec4(1, 1, 1, 0.4f));
    }
  }
}

}  // namespace platform
