/*
 * Breaks rays, boxes and spheres into plain segments and collects them in one list on the running
 * engine's DebugDraw service. The static calls find the service and test the layer through
 * Drawing, then hand segments to Add, which tests the layer again and applies the cap. Nothing is
 * rendered here: the list is read through Segments and emptied in OnInput.
 */
#include "platform/render/DebugDraw.h"

#include <cmath>

namespace platform {

namespace {

// No engine, no service and a layer switched off all give null, so callers need a single test.
DebugDraw* Drawing(DebugLayer layer) {
  if (!Engine::HasCurrent()) return nullptr;
  DebugDraw* d = Engine::Current().FindService<DebugDraw>();
  return d && d->LayerOn(layer) ? d : nullptr;
}

void Box(DebugDraw& d, const Mat4& m, Vec3 center, Vec3 size, Vec4 color, DebugLayer layer) {
  const Vec3 h = size * 0.5f;
  Vec3 c[8];
  // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z, so corner 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    c[i] = Vec3(m * Vec4(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z), 1));
  // An edge joins two corners that differ in one bit: the first four run along x, the next four
  // along y, the last four along z.
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) d.Add(c[e[0]], c[e[1]], color, layer);
}

}  // namespace

bool DebugDraw::Wants(DebugLayer layer) { return Drawing(layer) != nullptr; }

void DebugDraw::Add(Vec3 from, Vec3 to, Vec4 color, DebugLayer layer) {
  if (!LayerOn(layer) || segments_.size() >= kMaxSegments) return;
  segments_.push_back({from, to, color});
}

void DebugDraw::Line(Vec3 from, Vec3 to, Vec4 color, DebugLayer layer) {
  if (DebugDraw* d = Drawing(layer)) d->Add(from, to, color, layer);
}

void DebugDraw::Ray(Vec3 origin, Vec3 direction, float length, Vec4 color, DebugLayer layer) {
  DebugDraw* d = Drawing(layer);
  const float n = glm::length(direction);
  // Written as !(n > 0) so that a NaN direction is refused along with a zero one. Direction (0, 0,
  // 2) with length 10 is scaled by 10 / 2 = 5 and ends 10 away.
  if (!d || !(n > 0) || !std::isfinite(length)) return;
  d->Add(origin, origin + direction * (length / n), color, layer);
}

void DebugDraw::WireBox(const Mat4& toWorld, Vec3 center, Vec3 size, Vec4 color, DebugLayer layer) {
  if (DebugDraw* d = Drawing(layer)) Box(*d, toWorld, center, size, color, layer);
}

void DebugDraw::WireBox(Vec3 center, Vec3 size, Quat rotation, Vec4 color, DebugLayer layer) {
  if (DebugDraw* d = Drawing(layer))
    Box(*d, glm::translate(Mat4(1.0f), center) * glm::mat4_cast(rotation), Vec3(0), size, color, layer);
}

void DebugDraw::WireSphere(Vec3 center, float radius, Vec4 color, DebugLayer layer) {
  DebugDraw* d = Drawing(layer);
  if (!d) return;
  constexpr int kSides = 24;
  for (int axis = 0; axis < 3; ++axis) {
    auto at = [&](int k) {
      const float a = 6.2831853f * static_cast<float>(k) / kSides;
      Vec3 p(0);
      p[(axis + 1) % 3] = std::cos(a) * radius;
      p[(axis + 2) % 3] = std::sin(a) * radius;
      return center + p;
    };
    // The last side ends at at(24), a full turn, which closes the ring.
    for (int i = 0; i < kSides; ++i) d->Add(at(i), at(i + 1), color, layer);
  }
}

}  // namespace platform
