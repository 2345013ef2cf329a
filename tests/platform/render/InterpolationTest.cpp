// Drawing bodies between physics steps: a body moving at constant speed is
// drawn at evenly spaced places at 60 and 144 frames a second, while its node
// (what the game sees) moves only at the physics steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Interpolation.h"
#include "platform/scene/Transform.h"
#include "support/Testing.h"

using namespace platform;

namespace {

struct Drawn {
  std::vector<float> node;   // the node's x after each frame
  std::vector<float> drawn;  // where it is drawn
};

// A ball gliding along +x at 3 m/s with no gravity, watched for a second.
Drawn Glide(double frameRate, bool teleportHalfway = false) {
  testing_support::TestEngine t;
  t.Load(R"({"scene": "Glide", "objects": [
    {"name": "Ball", "position": [0, 5, 0], "components": [
      {"type": "Rigidbody", "fields": {"useGravity": false}},
      {"type": "SphereCollider", "fields": {"radius": 0.5}}]}]})");
  GameObject& ball = t.Object("Ball");
  auto& interpolation = t.engine().GetService<RenderInterpolation>();
  interpolation.Track(ball.Node());
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(3, 0, 0));
  Drawn out;
  const int frames = static_cast<int>(frameRate);
  for (int i = 0; i < frames; ++i) {
    if (teleportHalfway && i == frames / 2) ball.Node().SetPosition(Vec3(100, 5, 0));
    t.engine().Step(1.0 / frameRate);
    const float alpha = t.engine().GetClock().PhysicsAlpha();
    const Vec4 at = interpolation.Correction(ball.Node(), alpha) * ball.Node().LocalToWorld() * Vec4(0, 0, 0, 1);
    out.node.push_back(ball.Node().Position().x);
    out.drawn.push_back(at.x);
  }
  return out;
}

}  // namespace

class InterpolationAtRate : public ::testing::TestWithParam<double> {};

TEST_P(InterpolationAtRate, ABodyAtConstantSpeedIsDrawnEvenlySpacedBetweenItsLastTwoSteps) {
  const double rate = GetParam();
  const Drawn d = Glide(rate);
  const float expectedStep = static_cast<float>(3.0 / rate);
  int nodeStalls = 0;
  // Skip the first frames: two physics states are needed before blending.
  for (std::size_t i = 10; i < d.drawn.size(); ++i) {
    const float step = d.drawn[i] - d.drawn[i - 1];
    EXPECT_NEAR(step, expectedStep, expectedStep * 0.05f) << "frame " << i;
    // Drawn one step behind the newest state, never ahead of it.
    EXPECT_LE(d.drawn[i], d.node[i] + 1e-4f);
    EXPECT_GE(d.drawn[i], d.node[i] - 3.0f * 0.02f - 1e-4f);
    if (d.node[i] == d.node[i - 1]) ++nodeStalls;
  }
  // The node itself moves in physics steps: at 144 Hz most frames see no step.
  if (rate > 50) {
    EXPECT_GT(nodeStalls, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, InterpolationAtRate, ::testing::Values(60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

TEST(Interpolation, ABodyMovedByHandIsDrawnWhereItIsNotSmearedAcrossTheJump) {
  const Drawn d = Glide(144.0, true);
  for (std::size_t i = 72; i < 76; ++i) EXPECT_GT(d.drawn[i], 99.0f) << "frame " << i;
}

TEST(Interpolation, AnUntrackedNodeIsDrawnAtItsOwnPlace) {
  testing_support::TestEngine t;
  t.Load(R"({"scene": "Still", "objects": [{"name": "Post", "position": [1, 2, 3]}]})");
  auto& interpolation = t.engine().GetService<RenderInterpolation>();
  t.Frames(5);
  const Mat4 c = interpolation.Correction(t.Object("Post").Node(), 0.5f);
  EXPECT_EQ(c, Mat4(1.0f));
}
