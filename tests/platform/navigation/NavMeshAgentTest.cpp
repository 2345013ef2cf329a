// A navigation agent on the floor-with-obstacle scene, one physics step per frame.
#include "platform/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "NavScenes.h"
#include "platform/navigation/NavigationService.h"
#include "support/Testing.h"

using namespace platform;
using namespace nav_test;
using testing_support::TestEngine;

namespace {

// Leaves out height, because the mesh surface may lie slightly off the floor.
float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Each test calls Load before anything else; until then agent is null.
struct AgentScene : ::testing::Test {
  TestEngine t;
  NavMeshAgent* agent = nullptr;

  // Looks the agent up anew on each call, so a test can load a second scene. The assertion at the
  // end leaves only this function, not the test that called it.
  void Load(Vec3 start, Json fields = Json::object(), bool enabled = true) {
    Json component = Agent(std::move(fields));
    component["enabled"] = enabled;
    t.Load(SceneJson(Json::array({Floor(), Obstacle(), Obj("Walker", start, Json::array({component}))})));
    agent = t.Object("Walker").GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
  }
  // A frame exactly one fixed step long runs one physics step, so n counts both.
  void Steps(int n) { t.Frames(n, Clock::kFixedStep); }
  Vec3 NodePosition() const { return agent->Node().Position(); }
};

TEST_F(AgentScene, WalksAroundTheObstacleAndStopsAtTheStoppingDistance) {
  Load({-8, 0, 0.5f}, {{"speed", 2.0f}, {"stoppingDistance", 1.0f}});
  ASSERT_TRUE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->PathPending());
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->RemainingDistance(), 0);

  const Vec3 goal(8, 0, -0.5f);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(agent->PathPending());
  EXPECT_FALSE(agent->HasPath());
  // Infinite while the path is pending, so a check against the stopping distance cannot take an
  // unplanned path for an arrival.
  EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity());

  // Planning happens in the physics step, not in SetDestination, so one step turns the pending
  // request into a path.
  Steps(1);
  EXPECT_FALSE(agent->PathPending());
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  EXPECT_GT(agent->RemainingDistance(), 16.4f) << "the way around, not the straight 16";

  Vec3 previous = NodePosition();
  float topSpeed = 0;
  int steps = 0;
  for (; steps < 1500; ++steps) {
    Steps(1);
    const Vec3 now = NodePosition();
    EXPECT_FALSE(CrossesSquare(previous, now, kObstacleHalf + 0.3f)) << "step " << steps;
    EXPECT_EQ(now, agent->NextPosition());
    topSpeed = std::max(topSpeed, Magnitude(agent->Velocity()));
    previous = now;
    // Both conditions are needed: the agent comes within the distance while still braking, and it
    // could also stand still somewhere short of it.
    if (agent->Velocity() == Vec3(0) && agent->RemainingDistance() <= agent->stoppingDistance) break;
  }
  ASSERT_LT(steps, 1500) << "never arrived";
  EXPECT_LE(topSpeed, 2.0f + 1e-4f);
  // Shows that the agent really reached its speed of 2, so the upper limit above is not met merely
  // by crawling.
  EXPECT_GT(topSpeed, 1.9f);
  const float left = Distance(NodePosition(), goal);
  EXPECT_LE(left, 1.05f);
  EXPECT_GT(left, 0.8f) << "braked to halt at the stopping distance, not at the goal";
  // Arriving does not drop the path; the agent keeps it and must still not drift over the next 20
  // steps.
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);

  const Vec3 stopped = NodePosition();
  Steps(20);
  EXPECT_EQ(NodePosition(), stopped);
}

TEST_F(AgentScene, MovesInPhysicsStepsOnly) {
  Load({-8, 0, 6});
  ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
  t.Frames(1, 0.01);  // half a fixed step: no physics step yet
  EXPECT_TRUE(agent->PathPending());
  const Vec3 start = NodePosition();
  // The second 0.01 completes a fixed step of 0.02, and only now is the path planned and the agent
  // moved.
  t.Frames(1, 0.01);
  EXPECT_FALSE(agent->PathPending());
  EXPECT_GT(NodePosition().x, start.x);
  // With time scaled to zero, no frame adds to the physics time, so the agent stands still
  // although it has a path.
  Time::SetScale(0);
  const Vec3 paused = NodePosition();
  t.Frames(30);
  EXPECT_EQ(NodePosition(), paused);
}

TEST_F(AgentScene, ATargetInsideTheStoppingDistanceNeedsNoMove) {
  Load({-8, 0, 0}, {{"stoppingDistance", 2.0f}});
  const Vec3 start = NodePosition();
  // The target is 1.5 away and the stopping distance is 2, so the path is planned and complete,
  // but the agent never sets off.
  ASSERT_TRUE(agent->SetDestination({-6.5f, 0, 0}));
  Steps(1);
  EXPECT_FALSE(agent->PathPending());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  EXPECT_NEAR(agent->RemainingDistance(), 1.5f, 0.05f);
  EXPECT_EQ(SqrMagnitude(agent->Velocity()), 0.0f);
  EXPECT_EQ(FlatDistance(NodePosition(), start), 0.0f);
}

TEST_F(AgentScene, ResendingOrNudgingTheDestinationKeepsThePath) {
  Load({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Steps(1);
  ASSERT_TRUE(agent->HasPath());

  EXPECT_TRUE(agent->SetDestination({8, 0, 0}));
  EXPECT_FALSE(agent->PathPending()) << "the same point";
  // No step runs between these calls, so a request to plan again would still be pending when it is
  // checked.
  EXPECT_TRUE(agent->SetDestination({8, 0, 0.2f}));
  EXPECT_FALSE(agent->PathPending()) << "a small move along the surface";
  EXPECT_NEAR(agent->Destination().z, 0.2f, 1e-4f);
  NavPath corners;
  // Read before any further step: the nudge has moved the end of the existing path within the call
  // itself.
  agent->GetCorners(corners);
  ASSERT_GE(corners.corners.size(), 2u);
  EXPECT_NEAR(corners.corners.back().z, 0.2f, 1e-4f) << "the path ends at the moved point";

  EXPECT_TRUE(agent->SetDestination({-8, 0, 8}));
  EXPECT_TRUE(agent->PathPending()) << "somewhere else: planned again";
  EXPECT_TRUE(agent->HasPath()) << "the old path is kept until then";
  Steps(1);
  EXPECT_FALSE(agent->PathPending());
  // The agent has barely left its start, so the new path is the straight 8 units along z.
  EXPECT_NEAR(agent->RemainingDistance(), 8, 0.1f);
}

TEST_F(AgentScene, AnUnreachableDestinationGivesAPartialPathToItsEdge) {
  Load({-8, 0, 0});
  // The point is accepted because there is mesh on the top, but no way leads up there. A point
  // with no mesh near it is refused instead, as the next test shows.
  ASSERT_TRUE(agent->SetDestination({0, 2, 0}));  // the obstacle's top
  Steps(1);
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
  EXPECT_TRUE(agent->HasPath());
  Steps(500);
  const Vec3 p = NodePosition();
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  EXPECT_NEAR(p.y, 0, 0.15f);
  // The larger of |x| and |z|, less half the obstacle's side, tells how far outside the square the
  // agent stands.
  const float outside = std::max(std::abs(p.x), std::abs(p.z)) - kObstacleHalf;
  EXPECT_GT(outside, 0.3f);
  EXPECT_LT(outside, 1.0f);
}

TEST_F(AgentScene, DestinationsOffTheMeshAreRefused) {
  Load({-8, 0, 0});
  // A refused call returns false and leaves neither a path nor a pending request behind.
  EXPECT_FALSE(agent->SetDestination({0, 0, 50}));
  EXPECT_FALSE(agent->PathPending());
  EXPECT_FALSE(agent->HasPath());
}

TEST_F(AgentScene, WarpPlacesOnTheMeshAndDropsThePath) {
  Load({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Steps(10);
  ASSERT_TRUE(agent->HasPath());

  // The height of 0.3 is not kept: the agent is set down on the mesh surface, near 0.
  ASSERT_TRUE(agent->Warp({5, 0.3f, 5}));
  EXPECT_NEAR(NodePosition().x, 5, 1e-4f);
  EXPECT_NEAR(NodePosition().z, 5, 1e-4f);
  EXPECT_NEAR(NodePosition().y, 0, 0.15f);
  EXPECT_EQ(agent->NextPosition(), NodePosition());
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->PathPending());
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  Steps(5);
  EXPECT_EQ(agent->NextPosition(), NodePosition()) << "and stays there without a destination";

  const Vec3 before = NodePosition();
  // A warp that finds no mesh changes nothing; the agent stays where it was and remains on the
  // mesh.
  EXPECT_FALSE(agent->Warp({50, 0, 50}));
  EXPECT_EQ(NodePosition(), before);
  EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(AgentScene, WithoutUpdatePositionTheNodeStaysAndAPushIsVisible) {
  Load({-8, 0, 5}, {{"updatePosition", false}});
  const Vec3 node = NodePosition();
  ASSERT_TRUE(agent->SetDestination({8, 0, 5}));
  // The agent's own position and the node's now part: NextPosition moves on while the node stays
  // put.
  Steps(60);
  EXPECT_EQ(NodePosition(), node);
  EXPECT_GT(agent->NextPosition().x, node.x + 1.5f) << "the simulation walks on by itself";

  // A follower keeps the node on the agent; something pushes the node 0.6 aside.
  agent->Node().SetPosition(agent->NextPosition());
  Steps(1);
  agent->Node().SetPosition(agent->NextPosition() + Vec3(0, 0, 0.6f));
  Steps(1);
  // The agent is not dragged along to the pushed node, so the gap remains for a follower to
  // measure. Warping to the node closes it.
  const float apart = FlatDistance(NodePosition(), agent->NextPosition());
  EXPECT_GT(apart, 0.5f);
  ASSERT_TRUE(agent->Warp(NodePosition()));
  EXPECT_LT(FlatDistance(NodePosition(), agent->NextPosition()), 1e-4f);
}

TEST_F(AgentScene, WithUpdatePositionTheAgentGoesOnFromWhereItsNodeWasPut) {
  Load({-8, 0, 5});
  ASSERT_TRUE(agent->SetDestination({8, 0, 5}));
  Steps(30);
  const Vec3 put = NodePosition() + Vec3(0, 0, -0.3f);
  agent->Node().SetPosition(put);
  Steps(1);
  // Despite its name this is a distance, the most the agent covers in one step. Its new position
  // must lie within that of where the node was put, which shows that it did not go on from its own
  // old position.
  const float speed = agent->speed * Clock::kFixedStep;
  EXPECT_LE(FlatDistance(agent->NextPosition(), put), speed + 1e-4f);
  EXPECT_EQ(agent->NextPosition(), NodePosition());
  EXPECT_FALSE(agent->PathPending()) << "a small nudge keeps the path";
}

TEST_F(AgentScene, ADisabledAgentDoesNothing) {
  Load({-8, 0, 0}, Json::object(), /*enabled=*/false);
  const Vec3 start = NodePosition();
  // A disabled agent is not placed on the mesh, so destinations and warps are both refused.
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({8, 0, 0}));
  EXPECT_FALSE(agent->Warp({5, 0, 5}));
  Steps(30);
  EXPECT_EQ(NodePosition(), start);

  // Enabling places the agent on the mesh at once, without waiting for a step.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
  Steps(30);
  EXPECT_GT(NodePosition().z, start.z + 0.5f);

  // Disabling drops the path, so enabling it again would not resume the old walk.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->HasPath());
  const Vec3 halted = NodePosition();
  Steps(30);
  EXPECT_EQ(NodePosition(), halted);
}

TEST_F(AgentScene, AnAgentOffTheMeshSaysSoUntilWarpedOnIt) {
  Load({50, 0, 50});
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_TRUE(t.log().Contains("Navigation agent is too far from the navigation mesh to be placed on it",
                               LogLevel::Warning));
  EXPECT_FALSE(agent->SetDestination({8, 0, 0}));
  Steps(10);
  EXPECT_EQ(NodePosition(), Vec3(50, 0, 50));
  // Warp works even for an agent that was never placed, and after it destinations are accepted.
  ASSERT_TRUE(agent->Warp({8, 0, 8}));
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({8, 0, 0}));
}

TEST_F(AgentScene, TurnsTowardsItsWayAtTheAngularSpeed) {
  struct Case {
    bool updateRotation;
    // At 90 degrees a second and 0.02 seconds a step, 10 steps turn 18 degrees. 100 steps would
    // allow 180, but the turn ends at 90, where the node faces along +x.
    float after10, after100;  // degrees turned
  } cases[] = {{true, 18, 90}, {false, 0, 0}};
  for (const Case& c : cases) {
    Load({-8, 0, 6}, {{"angularSpeed", 90.0f}, {"updateRotation", c.updateRotation}});
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));  // straight along +x; the node faces +z
    Steps(10);
    EXPECT_NEAR(Angle(Identity(), agent->Node().Rotation()), c.after10, 0.05f) << c.updateRotation;
    Steps(90);
    EXPECT_NEAR(Angle(Identity(), agent->Node().Rotation()), c.after100, 0.05f) << c.updateRotation;
    if (c.updateRotation) {
      EXPECT_GT(agent->Node().Forward().x, 0.999f);
    }
  }
}

TEST_F(AgentScene, StoppedKeepsThePathAndBrakes) {
  Load({-8, 0, 6}, {{"acceleration", 8.0f}});
  ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
  Steps(60);
  // The check after one step of braking counts down from the full speed, so the agent must have
  // reached it by now.
  ASSERT_GT(Magnitude(agent->Velocity()), 3.0f);
  agent->isStopped = true;
  Steps(1);
  EXPECT_NEAR(Magnitude(agent->Velocity()), agent->speed - 8.0f * Clock::kFixedStep, 0.01f) << "braking, not a halt";
  // Each step takes off 8 * 0.02 = 0.16, so 40 steps can shed 6.4, enough to come to rest.
  Steps(40);
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  EXPECT_TRUE(agent->HasPath());
  const float left = agent->RemainingDistance();
  Steps(10);
  EXPECT_EQ(agent->RemainingDistance(), left);
  // No new destination is set: the agent walks on along the path it kept.
  agent->isStopped = false;
  Steps(10);
  EXPECT_LT(agent->RemainingDistance(), left);
}

TEST_F(AgentScene, ASetVelocityIsWhereSteeringStarts) {
  Load({-8, 0, 0}, {{"acceleration", 8.0f}});
  const Vec3 start = NodePosition();
  agent->SetVelocity({0, 5, 2});
  EXPECT_EQ(agent->Velocity(), Vec3(0, 0, 2)) << "agents move on the surface";
  Steps(1);
  // No path: the step brakes towards zero from the set velocity.
  const float v = 2 - 8.0f * Clock::kFixedStep;
  EXPECT_NEAR(agent->Velocity().z, v, 1e-5f);
  // The step brakes first and then moves: 2 - 0.16 = 1.84, and 1.84 * 0.02 = 0.0368. Moving at the
  // old velocity would give 0.04, which is outside the tolerance.
  EXPECT_NEAR(NodePosition().z - start.z, v * Clock::kFixedStep, 1e-4f);
}

// Runs the whole scene in an engine of its own, so that two calls share no engine state. It
// records each agent's position and velocity before every frame, 3 * 2 = 6 entries a frame, and so
// starts with the first walker's start position.
std::vector<Vec3> Walk() {
  TestEngine t;
  Json objects = Json::array({Floor(), Obstacle()});
  const Vec3 starts[] = {{-8, 0, 1}, {-8, 0, -3}, {7, 0, 7}};
  for (int i = 0; i < 3; ++i)
    objects.push_back(Obj("Walker" + std::to_string(i), starts[i], Json::array({Agent({{"stoppingDistance", 0.5f}})})));
  t.Load(SceneJson(objects));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 3; ++i) agents.push_back(t.Object("Walker" + std::to_string(i)).GetComponent<NavMeshAgent>());
  std::vector<Vec3> trace;
  for (int frame = 0; frame < 400; ++frame) {
    // A moving target re-sent every frame, as a follower does.
    const Vec3 target(8 * std::cos(frame * 0.01f), 0, 8 * std::sin(frame * 0.01f));
    for (NavMeshAgent* a : agents) {
      a->SetDestination(target);
      trace.push_back(a->Node().Position());
      trace.push_back(a->Velocity());
    }
    t.Frames(1);
  }
  return trace;
}

TEST(AgentDeterminism, TwoRunsAreIdenticalToTheBit) {
  const std::vector<Vec3> a = Walk();
  const std::vector<Vec3> b = Walk();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 for equal.
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)));
  // Six entries from the end is the first walker's position in the last recorded frame, the
  // counterpart of a[0].
  EXPECT_NE(a[0], a[a.size() - 6]) << "the agents did walk";
}

}  // namespace

// ---- Neighbours ----------------------------------------------------------------

namespace {

// Agents of radius 0.5 on the open floor (no obstacle), one physics step per frame.
struct Crowd : ::testing::Test {
  TestEngine t;
  std::vector<NavMeshAgent*> agents;

  // Adds to the list of agents without clearing it, so call it once per test. Walkers are named by
  // their index, so agents[i] started at starts[i].
  void Load(const std::vector<Vec3>& starts, float separationWeight = 2) {
    Json objects = Json::array({Floor()});
    for (std::size_t i = 0; i < starts.size(); ++i)
      objects.push_back(Obj("Walker" + std::to_string(i), starts[i],
                            Json::array({Agent({{"separationWeight", separationWeight}, {"updateRotation", false}})})));
    t.Load(SceneJson(objects));
    for (std::size_t i = 0; i < starts.size(); ++i)
      agents.push_back(t.Object("Walker" + std::to_string(i)).GetComponent<NavMeshAgent>());
  }
  // The closest any two came over `steps` steps.
  float Walk(int steps) {
    // Stays at this value if there are fewer than two agents, as no pair is ever measured.
    float closest = std::numeric_limits<float>::max();
    for (int s = 0; s < steps; ++s) {
      t.Frames(1, Clock::kFixedStep);
      // j starts after i, so each pair is measured once and no agent against itself.
      for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
          closest = std::min(closest, FlatDistance(agents[i]->NextPosition(), agents[j]->NextPosition()));
    }
    return closest;
  }
};

TEST_F(Crowd, AgentsBoundForOnePlaceQueueBehindTheFirstToStandThere) {
  // In file: one behind another, five agents, all going 8 units ahead.
  std::vector<Vec3> starts;
  // Gives z = -8, -6.7, -5.4, -4.1 and -2.8, with every second agent 0.3 to the side. The gaps of
  // 1.3 exceed the 1.0 that two radii take up, so no two overlap at the start.
  for (int i = 0; i < 5; ++i) starts.emplace_back(0.3f * static_cast<float>(i % 2), 0, -8 + 1.3f * static_cast<float>(i));
  Load(starts);
  for (NavMeshAgent* a : agents) {
    a->stoppingDistance = 1;
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
  }
  const float closest = Walk(600);
  EXPECT_GT(closest, 2 * 0.5f) << "no two agents of radius 0.5 overlapped";
  int waiting = 0;
  for (NavMeshAgent* a : agents) {
    EXPECT_EQ(a->DesiredVelocity(), Vec3(0)) << "all stand in the end";
    EXPECT_LE(FlatDistance(a->NextPosition(), Vec3(0, 0, 8)), 6.0f) << "gathered near the place";
    // An agent can stand because it has arrived or because it waits behind another; this counts
    // the second kind.
    waiting += a->IsWaiting() ? 1 : 0;
  }
  EXPECT_GE(waiting, 1) << "the first ones stand at the stopping distance, the others behind them";
}

// Separation feels neighbours only within the personal space, so head on at
// full speed the two swerve late and brush; they neither walk through each
// other nor stand locked face to face.
TEST_F(Crowd, AgentsComingTowardsEachOtherSwerveAndBothArrive) {
  Load({Vec3(0, 0, -6), Vec3(0, 0, 6)});
  ASSERT_TRUE(agents[0]->SetDestination(Vec3(0, 0, 6)));
  ASSERT_TRUE(agents[1]->SetDestination(Vec3(0, 0, -6)));
  const float closest = Walk(400);
  // Less than the two radii together, so brushing past is allowed; walking through each other
  // would bring the distance close to 0.
  EXPECT_GT(closest, 0.3f);
  EXPECT_LT(FlatDistance(agents[0]->NextPosition(), Vec3(0, 0, 6)), 0.2f);
  EXPECT_LT(FlatDistance(agents[1]->NextPosition(), Vec3(0, 0, -6)), 0.2f);
}

TEST_F(Crowd, WithoutSeparationAgentsWalkThroughEachOther) {
  // The same meeting as above with a separation weight of 0. That the two now come within 0.2
  // shows that it is separation which keeps them apart there, not the choice of paths.
  Load({Vec3(0, 0, -6), Vec3(0, 0, 6)}, 0);
  ASSERT_TRUE(agents[0]->SetDestination(Vec3(0, 0, 6)));
  ASSERT_TRUE(agents[1]->SetDestination(Vec3(0, 0, -6)));
  EXPECT_LT(Walk(400), 0.2f);
}

}  // namespace
