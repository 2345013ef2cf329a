/*
 * Loads a particle emitter from scene text, steps it through frames of 1/64 second and checks what
 * its pool holds after each stretch. Particles come from explicit Emit calls or from emission over
 * time, and the tests follow them through placement, motion, aging and death. The fixture's engine
 * owns the scene and its components, so a reference returned by Load is good until the next Load.
 * Since the step is exact, expected counts and ages can be worked out from the number of frames.
 */
#include "platform/particles/ParticleSystem.h"
#include "support/Testing.h"

namespace {

using platform::EmitParams;
using platform::Particle;
using platform::ParticleSystem;
using platform::SimulationSpace;
using platform::Vec3;

constexpr double kDt = 1.0 / 64;  // exact in floats, so ages add up exactly

class ParticleSystemTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;

  // An emitter at (1, 2, 3) turned 90 degrees to face +x, configured by `fields`.
  ParticleSystem& Load(const std::string& fields) {
    t.Load(R"({"scene": "Particles", "objects": [{"name": "Emitter", "position": [1, 2, 3], "rotation": [0, 90, 0],
               "components": [{"type": "ParticleSystem", "fields": )" +
           fields + "}]}]}");
    return *t.Object("Emitter").GetComponent<ParticleSystem>();
  }
  void Frames(int n) { t.Frames(n, kDt); }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(ParticleSystemTest, FieldsAreReadFromTheScene) {
  const ParticleSystem& ps = Load(R"({"duration": 2, "looping": false, "playOnAwake": false, "startLifetime": 0.7,
      "startSpeed": 3, "startSize": 0.2, "startRotation3D": [0, 45, 0], "startColor": [1, 0.5, 0, 1],
      "gravityModifier": 0.5, "maxParticles": 40, "simulationSpace": "World", "rateOverTime": 0,
      "shapeAngle": 10, "shapeRadius": 0.1})");
  EXPECT_FLOAT_EQ(ps.duration, 2);
  EXPECT_FALSE(ps.looping);
  EXPECT_FALSE(ps.IsPlaying()) << "playOnAwake off";
  EXPECT_FLOAT_EQ(ps.startLifetime, 0.7f);
  EXPECT_FLOAT_EQ(ps.startSpeed, 3);
  EXPECT_FLOAT_EQ(ps.startSize, 0.2f);
  EXPECT_FLOAT_EQ(ps.startRotation3D.y, 45);
  EXPECT_FLOAT_EQ(ps.startColor.y, 0.5f);
  EXPECT_FLOAT_EQ(ps.gravityModifier, 0.5f);
  EXPECT_EQ(ps.simulationSpace, SimulationSpace::World);
  EXPECT_FLOAT_EQ(ps.rateOverTime, 0);
  EXPECT_FLOAT_EQ(ps.shapeAngle, 10);
  EXPECT_FLOAT_EQ(ps.shapeRadius, 0.1f);
  EXPECT_EQ(ps.PoolCapacity(), 40u) << "the pool is made when the system is created";
}

TEST_F(ParticleSystemTest, OneParticleEmittedWithAPositionAndARotationKeepsThem) {
  for (const char* space : {"World", "Local"}) {
    // ExpectNear reports failures at its own lines, so the trace is what tells which space failed.
    SCOPED_TRACE(space);
    ParticleSystem& ps = Load(std::string(R"({"playOnAwake": false, "startSpeed": 0, "startSize": 0.3,
                                             "simulationSpace": ")") +
                              space + "\"}");
    EmitParams params;
    params.position = Vec3(4, 0.0085f, -2);
    params.rotation3D = Vec3(270, 30, 0);
    ps.Emit(params, 1);
    Frames(10);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const auto& p = ps.Particles()[0];
    // The stored position is in the simulation space, so it reads the same in both runs; only the
    // world position differs. For the local run, the 90 degree turn takes (4, 0.0085, -2) to (-2,
    // 0.0085, -4), and adding the node's (1, 2, 3) gives (-1, 2.0085, -1).
    ExpectNear(p.position, Vec3(4, 0.0085f, -2));
    ExpectNear(p.rotation3D, Vec3(270, 30, 0));
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    // A local position is on the emitter's node: at (1, 2, 3), facing +x.
    ExpectNear(ps.WorldPosition(p), std::string(space) == "World" ? Vec3(4, 0.0085f, -2) : Vec3(-1, 2.0085f, -1));
  }
}

TEST_F(ParticleSystemTest, ABurstLeavesTheShapeAlongTheNodesForwardAtStartSpeed) {
  ParticleSystem& ps = Load(R"({"playOnAwake": false, "startSpeed": 2, "shapeAngle": 30, "shapeRadius": 0.5,
                               "simulationSpace": "World", "startRotation3D": [0, 0, 90]})");
  ps.Emit(30);
  ASSERT_EQ(ps.ParticleCount(), 30);
  const Vec3 forward(1, 0, 0);  // the node faces +x
  for (const auto& p : ps.Particles()) {
    EXPECT_NEAR(platform::Magnitude(p.velocity), 2.0f, 1e-4f);
    EXPECT_LE(platform::AngleBetween(forward, p.velocity), 30.0f + 1e-3f);
    // Taken before any frame runs, so this is still the spot where the particle was born, relative
    // to the node.
    const Vec3 offset = p.position - Vec3(1, 2, 3);
    EXPECT_NEAR(offset.x, 0.0f, 1e-5f) << "the disc lies across the forward axis";
    EXPECT_LE(platform::Magnitude(offset), 0.5f + 1e-5f);
    EXPECT_FLOAT_EQ(p.rotation3D.z, 90);
  }
  // Half a second at speed 2. A particle on the cone's edge advances least along x, by 2 * 0.5 *
  // cos 30, about 0.87.
  Frames(32);
  for (const auto& p : ps.Particles())
    EXPECT_GT(p.position.x, 1.0f + 2 * 0.5f * std::cos(30 * platform::kDeg2Rad) - 0.01f);
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirAgeReachesTheirLifetimeAndFreezeWhilePaused) {
  ParticleSystem& ps = Load(R"({"playOnAwake": false, "startLifetime": 0.5})");
  ps.Emit(3);
  EmitParams longer;
  longer.startLifetime = 1.0f;
  ps.Emit(longer, 1);
  // After 31 frames the ages are 31/64, one step short of 0.5. The paused frames add nothing, so
  // the single frame after them brings the age to exactly 0.5 and the three short-lived particles
  // die.
  Frames(31);
  EXPECT_EQ(ps.ParticleCount(), 4);
  platform::Time::SetScale(0);
  Frames(100);
  EXPECT_EQ(ps.ParticleCount(), 4);
  platform::Time::SetScale(1);
  Frames(1);
  ASSERT_EQ(ps.ParticleCount(), 1);
  EXPECT_FLOAT_EQ(ps.Particles()[0].age, 0.5f);
  // The fourth particle has a lifetime of 1, so it needs 64 unpaused frames in all: the 32 so far
  // and these.
  Frames(32);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ThePoolNeverGrowsPastMaxParticles) {
  // The rate asks for 10 particles per frame and the lifetime of 100 seconds keeps any from dying,
  // so the pool is full throughout and further births have to be dropped.
  ParticleSystem& ps = Load(R"({"maxParticles": 10, "rateOverTime": 640, "startLifetime": 100})");
  const Particle* storage = ps.Particles().data();
  ps.Emit(25);
  EXPECT_EQ(ps.ParticleCount(), 10);
  Frames(64);
  EXPECT_EQ(ps.ParticleCount(), 10);
  EXPECT_EQ(ps.PoolCapacity(), 10u);
  EXPECT_EQ(ps.Particles().data(), storage) << "no reallocation";
}

TEST_F(ParticleSystemTest, EmitsByRateDuringOneCycleAndStopsItselfAfterTheLastParticleDies) {
  ParticleSystem& ps = Load(R"({"looping": false, "duration": 1, "rateOverTime": 10, "startLifetime": 0.25})");
  EXPECT_TRUE(ps.IsPlaying());
  int emitted = 0, previous = 0;
  for (int f = 0; f < 64; ++f) {
    Frames(1);
    // Only rises in the count are added up, which works as long as no birth shares a frame with a
    // death. Births are 6.4 frames apart and a particle lives 16 frames.
    if (ps.ParticleCount() > previous) emitted += ps.ParticleCount() - previous;
    previous = ps.ParticleCount();
  }
  EXPECT_EQ(emitted, 10);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying()) << "particles of the cycle are still alive";
  // 16 frames are the full lifetime of 0.25, enough for even a particle born in the cycle's last
  // frame to die.
  Frames(16);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
  Frames(64);
  EXPECT_EQ(ps.ParticleCount(), 0) << "no second cycle";
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLiveParticlesGoOn) {
  ParticleSystem& ps = Load(R"({"rateOverTime": 64, "startLifetime": 0.5})");
  Frames(8);
  const int live = ps.ParticleCount();
  // 64 per second is one particle per frame.
  EXPECT_EQ(live, 8);
  ps.Stop();
  // Unlike a cycle that runs out, Stop ends playing at once, even with particles alive; IsAlive
  // still reports them.
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive());
  // The oldest particle is at most 16 frames old after this, half its lifetime, so the count must
  // hold. The next 32 frames outlast them all.
  Frames(8);
  EXPECT_EQ(ps.ParticleCount(), live);
  Frames(32);
  EXPECT_EQ(ps.ParticleCount(), 0);
  ps.Play();
  Frames(4);
  EXPECT_EQ(ps.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, GravityAndSpaceDecideHowParticlesMove) {
  ParticleSystem& ps = Load(R"({"playOnAwake": false, "startSpeed": 0, "gravityModifier": 2, "shapeRadius": 0,
                               "simulationSpace": "World"})");
  ps.Emit(1);
  Frames(64);
  // One second of twice the normal gravity.
  EXPECT_NEAR(ps.Particles()[0].velocity.y, -2 * 9.81f, 1e-3f);

  // This load replaces the scene, so ps must not be used from here on.
  ParticleSystem& local = Load(R"({"playOnAwake": false, "startSpeed": 0, "shapeRadius": 0})");
  ParticleSystem& world = t.engine().CreateObject("World Emitter").AddComponent<ParticleSystem>();
  world.simulationSpace = SimulationSpace::World;
  world.startSpeed = 0;
  world.shapeRadius = 0;
  world.Node().SetPosition(Vec3(1, 2, 3));
  local.Emit(1);
  world.Emit(1);
  // The nodes move after the particles are born. A local particle follows its node, while a world
  // one stays where it was emitted.
  local.Node().SetPosition(Vec3(5, 5, 5));
  world.Node().SetPosition(Vec3(5, 5, 5));
  Frames(1);
  ExpectNear(local.WorldPosition(local.Particles()[0]), Vec3(5, 5, 5));
  ExpectNear(world.WorldPosition(world.Particles()[0]), Vec3(1, 2, 3));
}

TEST_F(ParticleSystemTest, DeactivatingTheEmitterClearsItAndReactivatingPlaysItAgain) {
  ParticleSystem& ps = Load(R"({"rateOverTime": 64})");
  Frames(4);
  EXPECT_GT(ps.ParticleCount(), 0);
  ps.Owner().SetActive(false);
  // Checked without a frame in between: deactivating clears the pool immediately.
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
  Frames(4);
  EXPECT_EQ(ps.ParticleCount(), 0) << "an inactive emitter does nothing";
  ps.Owner().SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
}

}  // namespace
