/*
 * Each late frame, if the gizmo layer is wanted, walks the owner's components and hands every
 * enabled collider to the outline helper, which picks the wire shape by the collider's concrete
 * type. The helper's result decides whether the fallback marker is drawn, so an object whose only
 * collider is a mesh still gets the marker.
 */
#include "triggers/GizmoVisualizer.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/GameObject.h"

namespace triggers {

namespace {

using platform::DebugDraw;

// Works on magnitudes, so a mirrored scale of (1, -3, 2) gives 3, not 2.
float Largest(platform::Vec3 v) { return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z))); }

// False for a shape it does not outline (a mesh).
bool Outline(const platform::Collider& c, platform::Vec4 color) {
  const platform::Transform& node = c.Node();
  const float scale = Largest(node.LossyScale());
  if (auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) {
    DebugDraw::WireBox(node.LocalToWorld(), box->Center(), box->Size(), color);
  } else if (auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c)) {
    DebugDraw::WireSphere(node.TransformPoint(sphere->Center()), sphere->Radius() * scale, color);
  } else if (auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(&c)) {
    platform::Vec3 axis(0);
    // Distance from the centre to each cap's centre: height 2 and radius 0.5 give 0.5. A height of
    // 0.8 would give -0.1, so it is clamped to 0 and both caps coincide as one sphere.
    axis[capsule->Direction()] = std::max(0.0f, capsule->Height() * 0.5f - capsule->Radius());
    const platform::Vec3 a = node.TransformPoint(capsule->Center() + axis);
    const platform::Vec3 b = node.TransformPoint(capsule->Center() - axis);
    DebugDraw::WireSphere(a, capsule->Radius() * scale, color);
    DebugDraw::WireSphere(b, capsule->Radius() * scale, color);
    DebugDraw::Line(a, b, color);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void GizmoVisualizer::OnLateFrame() {
  if (!DebugDraw::Wants(platform::DebugLayer::Gizmos)) return;
  bool outlined = false;
  for (const auto& component : Owner().Components()) {
    auto* collider = dynamic_cast<const platform::Collider*>(component.get());
    if (!collider || !collider->Enabled()) continue;
    // The compound assignment does not short-circuit, so later colliders are still drawn after the
    // first success.
    outlined |= Outline(*collider, collider->IsTrigger() ? DebugDraw::kYellow : DebugDraw::kGreen);
  }
  if (outlined) return;
  const platform::Transform& node = Node();
  DebugDraw::WireSphere(node.Position(), 0.25f, DebugDraw::kCyan);
  DebugDraw::Ray(node.Position(), node.Forward(), 0.75f, DebugDraw::kCyan);
}

}  // namespace triggers
