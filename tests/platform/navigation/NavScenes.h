// Scenes and geometry shared by the navigation tests: a 20 x 20 floor whose
// top is at y = 0 with a 4 x 2 x 4 obstacle standing on its middle.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

namespace nav_test {

using Json = nlohmann::json;
using platform::Vec3;

inline constexpr float kObstacleHalf = 2.0f;

inline Json V(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

inline Json StaticBox(Vec3 size, bool walkable = true) {
  return {{"type", "NavigationStatic"},
          {"fields", {{"boxes", Json::array({{{"center", V(Vec3(0))}, {"size", V(size)}}})}, {"walkable", walkable}}}};
}

inline Json Obj(const std::string& name, Vec3 position, Json components = Json::array(),
                   Json children = Json::array()) {
  // One braced element may arrive as the element itself (compilers differ); lists stay lists.
  if (!components.is_array()) components = Json::array({components});
  if (!children.is_array()) children = Json::array({children});
  return {{"name", name}, {"position", V(position)}, {"components", components}, {"children", children}};
}

inline Json Floor() { return Obj("Floor", Vec3(0, -0.5f, 0), Json::array({StaticBox(Vec3(20, 1, 20))})); }
inline Json Obstacle() { return Obj("Obstacle", Vec3(0, 1, 0), Json::array({StaticBox(Vec3(4, 2, 4))})); }

inline Json Agent(Json fields = Json::object()) { return {{"type", "NavMeshAgent"}, {"fields", fields}}; }

inline std::string SceneJson(Json objects, const std::string& name = "Navigation Test") {
  return Json{{"scene", name}, {"objects", objects}}.dump();
}

// Whether the segment a-b passes over the square |x|, |z| <= half (Liang-Barsky on the plane).
inline bool CrossesSquare(Vec3 a, Vec3 b, float half) {
  float t0 = 0, t1 = 1;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float p[2] = {a.x, a.z};
  for (int axis = 0; axis < 2; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      // Inside when sign * p <= half.
      const float num = half - sign * p[axis];
      const float den = sign * d[axis];
      if (den == 0) {
        if (num < 0) return false;
        continue;
      }
      const float t = num / den;
      if (den > 0) t1 = std::min(t1, t);
      else t0 = std::max(t0, t);
      if (t0 > t1) return false;
    }
  }
  return true;
}

inline float PathLength(const std::vector<Vec3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += platform::Distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace nav_test
