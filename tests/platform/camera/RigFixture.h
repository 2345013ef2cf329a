// A small camera rig built by hand: a main camera with a brain, and helpers
// that add targets and virtual cameras to a headless engine.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "support/Testing.h"

namespace camera_testing {

using namespace platform;

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RigFixture : ::testing::Test {
  testing_support::TestEngine t;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;

  void SetUp() override {
    GameObject& go = t.engine().CreateObject("Main Camera");
    go.SetTag(kMainCameraTag);
    camera = &go.AddComponent<Camera>();
    brain = &go.AddComponent<CameraBrain>();
  }

  GameObject& Node(const std::string& name, Vec3 position = Vec3(0)) {
    GameObject& go = t.engine().CreateObject(name);
    go.Node().SetPosition(position);
    return go;
  }

  // A fixed camera standing at `position`, looking along +z.
  VirtualCamera& Fixed(const std::string& name, int priority, Vec3 position, float fov = 60) {
    GameObject& go = Node(name, position);
    auto& vcam = go.AddComponent<VirtualCamera>();
    vcam.priority = priority;
    vcam.fieldOfView = fov;
    return vcam;
  }

  Vec3 Shown() const { return brain->Node().Position(); }
};

}  // namespace camera_testing
