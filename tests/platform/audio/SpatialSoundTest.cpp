// How a source sounds from where the listener stands: distance fades a 3D
// source, the side it lies on pans it, and the bus volumes scale everything.
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"

using namespace platform;

TEST(SpatialSound, GainsFollowTheSpatialBlendTheDistanceAndTheSide) {
  const AudioMixer::Listener ear{Vec3(0), Vec3(1, 0, 0)};
  struct Case {
    const char* what;
    Vec3 at;
    float blend;
    Vec2 gains;
  };
  const float c = 1.0f;  // centred: both sides at full
  const Case cases[] = {
      {"2D ignores place", Vec3(50, 0, 0), 0, Vec2(c, c)},
      {"3D ahead, close", Vec3(0, 0, 0.5f), 1, Vec2(c, c)},
      {"3D ahead at 4 m", Vec3(0, 0, 4), 1, Vec2(0.25f, 0.25f)},
      {"3D hard right at 1 m", Vec3(1, 0, 0), 1, Vec2(0, 1.41421356f)},
      {"3D hard left at 2 m", Vec3(-2, 0, 0), 1, Vec2(0.70710678f, 0)},
      {"half 3D at 4 m ahead", Vec3(0, 0, 4), 0.5f, Vec2(0.625f, 0.625f)},
  };
  for (const Case& k : cases) {
    const Vec2 g = AudioMixer::SpatialGains(k.at, k.blend, ear);
    EXPECT_NEAR(g.x, k.gains.x, 1e-4f) << k.what;
    EXPECT_NEAR(g.y, k.gains.y, 1e-4f) << k.what;
  }
  // The listener turned round: what was on the right is on the left.
  const Vec2 turned = AudioMixer::SpatialGains(Vec3(1, 0, 0), 1, {Vec3(0), Vec3(-1, 0, 0)});
  EXPECT_GT(turned.x, turned.y);
  // Nonsense blends are clamped, never amplified.
  const Vec2 wild = AudioMixer::SpatialGains(Vec3(0, 0, 4), 7, ear);
  EXPECT_NEAR(wild.x, 0.25f, 1e-4f);
}
