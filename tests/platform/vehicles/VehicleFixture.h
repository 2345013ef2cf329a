// A headless engine with a flat floor and four-wheeled cars built by code:
// front wheels steer, rear wheels drive, the chassis a box on the car's node.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/VehicleController.h"
#include "support/Testing.h"

namespace vehicle_test {

using namespace platform;

inline constexpr float kGravity = 9.81f;

struct CarSetup {
  Vec3 at{0, 0.6f, 0};
  float yaw = 0;  // degrees
  float mass = 1000;
  float stiffness = 35000;
  float damping = 4500;
};

// The height of the car's node above the floor once it rests on its springs:
// each of the four springs carries a quarter of the weight.
inline float RideHeight(const Wheel& w, float mass) {
  return w.radius + w.suspensionRestLength - mass * kGravity / (4 * w.stiffness) - w.position.y;
}

// Degrees about +y from +z to the node's forward.
inline float Heading(const Transform& node) {
  const Vec3 f = node.Forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

inline void AddWheels(VehicleController& v, const CarSetup& desc) {
  for (float z : {1.3f, -1.3f})
    for (float x : {-0.8f, 0.8f}) {
      Wheel w;
      w.position = Vec3(x, 0.2f, z);  // inside the chassis box
      w.stiffness = desc.stiffness;
      w.damping = desc.damping;
      w.steer = z > 0;
      w.drive = z < 0;
      v.wheels.push_back(w);
    }
}

// The scene helpers, usable outside a test (benchmarks, repeated runs).
struct VehicleWorld {
  testing_support::TestEngine t;

  Engine& engine() { return t.engine(); }
  PhysicsWorld& world() { return engine().GetService<PhysicsWorld>(); }
  ScriptedInput& input() { return engine().GetService<Input>().Script(); }
  // Frames of exactly one fixed step each.
  void Steps(int n) { t.Frames(n, Clock::kFixedStep); }
  void StepSeconds(float s) { Steps(static_cast<int>(std::lround(s / Clock::kFixedStep))); }

  GameObject& Make(const std::string& name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
    GameObject& go = engine().CreateObject(name);
    if (parent) go.Node().SetParent(parent, false);
    go.Node().SetLocalPosition(position);
    return go;
  }
  // A static floor whose top is at y = 0.
  GameObject& Floor(float width = 400.0f) {
    GameObject& go = Make("Floor", Vec3(0, -0.5f, 0));
    go.AddComponent<BoxCollider>().SetSize(Vec3(width, 1, width));
    return go;
  }
  // Input off: tests drive through SetInputs unless they switch it on.
  VehicleController& Car(const std::string& name = "Car", const CarSetup& desc = {}) {
    GameObject& go = Make(name, desc.at);
    go.Node().SetRotation(Euler(0, desc.yaw, 0));
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(Vec3(1.8f, 0.6f, 4.0f));
    box.SetCenter(Vec3(0, 0.3f, 0));
    go.AddComponent<Rigidbody>().SetMass(desc.mass);
    auto& v = go.AddComponent<VehicleController>();
    v.inputEnabled = false;
    AddWheels(v, desc);
    return v;
  }
};

struct VehicleScene : ::testing::Test, VehicleWorld {};

}  // namespace vehicle_test
