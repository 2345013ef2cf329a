// A headless engine with helpers that build physics scenes by code, and
// behaviours that record the moments they receive.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/Testing.h"

namespace physics_test {

using namespace platform;

// Records every trigger and collision moment as "kind:other object", and
// into `journal` (when set) as "own object<kind:other object", which outlives
// the behaviour.
class MomentLog : public Behaviour {
 public:
  std::vector<std::string> seen;
  std::vector<Collision> collisions;
  std::vector<std::string>* journal = nullptr;
  void OnTriggerEntered(Collider& other) override { Note("TE:" + other.Owner().Name()); }
  void OnTriggerLeft(Collider& other) override { Note("TL:" + other.Owner().Name()); }
  void OnCollisionEntered(const Collision& c) override {
    Note("CE:" + c.collider->Owner().Name());
    collisions.push_back(c);
  }
  void OnCollisionLeft(const Collision& c) override { Note("CL:" + c.collider->Owner().Name()); }
  void Note(const std::string& s) {
    seen.push_back(s);
    if (journal) journal->push_back(Owner().Name() + "<" + s);
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& s : seen) n += s == what;
    return n;
  }
};

// A readable test name from a case description.
inline std::string TestName(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

struct PhysicsScene : ::testing::Test {
  testing_support::TestEngine t;

  Engine& engine() { return t.engine(); }
  PhysicsWorld& world() { return engine().GetService<PhysicsWorld>(); }
  // Frames of exactly one fixed step each.
  void Steps(int n) { t.Frames(n, Clock::kFixedStep); }

  GameObject& Make(const std::string& name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
    GameObject& go = engine().CreateObject(name);
    if (parent) go.Node().SetParent(parent, false);
    go.Node().SetLocalPosition(position);
    return go;
  }
  BoxCollider& AddBox(GameObject& go, Vec3 size = Vec3(1), bool trigger = false) {
    auto& c = go.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetTrigger(trigger);
    return c;
  }
  // A static floor whose top is at y = 0.
  GameObject& Floor(float width = 40.0f) {
    GameObject& go = Make("Floor", Vec3(0, -0.5f, 0));
    AddBox(go, Vec3(width, 1, width));
    return go;
  }
  Rigidbody& Body(GameObject& go) { return go.AddComponent<Rigidbody>(); }
};

}  // namespace physics_test
