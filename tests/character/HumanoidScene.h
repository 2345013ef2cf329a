// Small scenes for the locomotion tests: a floor on the "Ground" layer, boxes,
// a shared ground probe and a humanoid with body, capsule, the shipped
// humanoid animator and CharacterController; and a stand-in driver that hands
// the controller one move per frame (or per physics step), as the player's
// input and the AI follower do.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "character/CharacterController.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace character_test {

using Json = nlohmann::json;
using platform::Vec3;

inline Json V(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

inline Json Obj(const std::string& name, Vec3 position, Json components = Json::array(),
                Json children = Json::array()) {
  // One braced element may arrive as the element itself (compilers differ); lists stay lists.
  if (!components.is_array()) components = Json::array({components});
  if (!children.is_array()) children = Json::array({children});
  return {{"name", name}, {"position", V(position)}, {"components", components}, {"children", children}};
}

// A static box; `layer` by name.
inline Json Box(const std::string& name, Vec3 center, Vec3 size, const std::string& layer = "Ground",
                Vec3 rotation = Vec3(0), bool trigger = false) {
  Json o = Obj(name, center, Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", V(size)}, {"isTrigger", trigger}}}}}));
  o["layer"] = layer;
  o["rotation"] = V(rotation);
  return o;
}

// A floor whose top is at y = 0.
inline Json Floor() { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

// The probe object every humanoid of these scenes names; five rays by default.
inline Json Probe(Json fields = Json::object()) {
  if (!fields.contains("GroundCheckOffset"))
    fields["GroundCheckOffset"] = Json::array({V(Vec3(0)), V(Vec3(0, 0, 0.2f)), V(Vec3(0, 0, -0.2f)),
                                               V(Vec3(0.2f, 0, 0)), V(Vec3(-0.2f, 0, 0))});
  return Obj("Probe", Vec3(0), Json::array({{{"type", "Grounder"}, {"fields", fields}}}));
}

// The controller's fields over these defaults: the probe above, ground on
// "Ground", obstacles on "Obstacle" seen 0.6 ahead at 1 unit up.
inline Json ControllerFields(Json overrides = Json::object()) {
  Json f = {{"m_Grounder", "@/Probe#Grounder"},
            {"m_Character", "@/Hero/Model#Animator"},
            {"GroundMask", Json::array({"Ground"})},
            {"ForwardMask", Json::array({"Obstacle"})},
            {"ForwarCastHeight", 1.0},
            {"ForwarCastDistance", 0.6}};
  for (auto& [k, v] : overrides.items()) {
    if (v.is_null()) f.erase(k);
    else f[k] = v;
  }
  return f;
}

// "Hero": the humanoid of these scenes, standing at `at`, facing +z.
inline Json Hero(Vec3 at, Json controllerFields = ControllerFields(), Json extraComponents = Json::array(),
                 Json modelComponents = Json::array({{{"type", "Animator"}}})) {
  Json components = Json::array(
      {{{"type", "Rigidbody"}},
       {{"type", "CapsuleCollider"},
        {"fields", {{"center", V(Vec3(0, 1, 0))}, {"radius", 0.3}, {"height", 1.7},
                    {"material", {{"friction", 0}, {"frictionCombine", "Minimum"}}}}}},
       {{"type", "Animator"}, {"fields", {{"controller", "humanoid"}}}},
       {{"type", "CharacterController"}, {"fields", controllerFields}}});
  for (const Json& c : extraComponents) components.push_back(c);
  Json o = Obj("Hero", at, components, Json::array({Obj("Model", Vec3(0), modelComponents)}));
  o["layer"] = "Player";
  return o;
}

inline std::string SceneJson(Json objects) { return Json{{"scene", "Locomotion Test"}, {"objects", objects}}.dump(); }

// Hands the controller on its object `move` and `jump` once per frame, or
// once per physics step with `inPhysicsStep`; a jump request lasts one call.
class MoveDriver : public platform::Behaviour {
 public:
  Vec3 move{0};
  bool jump = false;
  bool inPhysicsStep = false;
  int calls = 0;

  void OnFrame() override {
    if (!inPhysicsStep) Drive();
  }
  void OnPhysicsStep() override {
    if (inPhysicsStep) Drive();
  }

 private:
  void Drive() {
    GetComponent<character::CharacterController>()->Move(move, jump);
    jump = false;
    ++calls;
  }
};

}  // namespace character_test
