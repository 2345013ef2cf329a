// The guide line in a shipped town: a scene loaded beside "Town East" with a
// PathManager whose follower runs from the player's place at mission 9's
// start toward a target near mission 5's, across the town.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "platform/math/Math.h"

namespace guide_test {

inline const platform::Vec3 kHeroAt{-5, 0, -25};
inline const platform::Vec3 kGoalAt{32, 0, 28};

inline std::string GuideBesideTown(float followSpeed) {
  using nlohmann::json;
  auto v = [](platform::Vec3 p) { return json::array({p.x, p.y, p.z}); };
  const json gradient = {{"colorKeys", json::array({{{"time", 0}, {"color", {0.2, 0.85, 1, 1}}},
                                                    {{"time", 1}, {"color", {1, 1, 1, 1}}}})}};
  const json manager = {{"pathMaterial", "Guide Line"}, {"pathOffset", 0.05}, {"pathWidth", 0.6},
                        {"hasFollowTrail", true}, {"followSpeed", followSpeed}, {"followObject", "@/Follower"},
                        {"GradientColor", gradient}, {"textreMode", "Tile"}};
  const json trail = {{"type", "ParticleSystem"},
                      {"fields", {{"playOnAwake", false}, {"rateOverTime", 30}, {"startLifetime", 1}, {"maxParticles", 64}}}};
  const json objects = json::array(
      {{{"name", "Guide"}, {"components", json::array({{{"type", "PathManager"}, {"fields", manager}}})}},
       {{"name", "Follower"}, {"active", false}, {"children", json::array({{{"name", "Trail"}, {"components", json::array({trail})}}})}},
       {{"name", "Hero"}, {"tag", "Player"}, {"position", v(kHeroAt)}},
       {{"name", "Goal"}, {"position", v(kGoalAt)}, {"components", json::array({{{"type", "PathTarget"}}})}}});
  return json{{"scene", "Guide Beside Town"}, {"objects", objects}}.dump();
}

// Where the moving target stands at `frame`: circling 3 m around its place.
inline platform::Vec3 GoalAt(int frame) {
  const float a = 0.02f * static_cast<float>(frame);
  return kGoalAt + platform::Vec3(3 * std::cos(a), 0, 3 * std::sin(a));
}

}  // namespace guide_test
