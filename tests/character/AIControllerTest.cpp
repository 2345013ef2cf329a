// The AI follower on a small navigation scene (a floor with a block between
// the follower and the player), and the cutscene navigation track's mixer.
#include "character/AIController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "character/AIControlClip.h"
#include "character/AIControlMixerBehaviour.h"
#include "character/AIControlTrack.h"
#include "character/CharacterController.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/timeline/Director.h"
#include "platform/timeline/Timeline.h"
#include "support/Testing.h"

namespace {

using character::AIController;
using nlohmann::json;
using platform::Vec3;
using testing_support::TestEngine;

// Drives AIController through real navigation and compares three things that belong together: the
// follower's node, its NavMeshAgent and the move handed to the character. FollowerScene builds a
// small scene as JSON and advances it by physics steps, while AfterFollower records the agent
// between the follower's step and the navigation step. NavigationTrack feeds clip weights to the
// cutscene mixer, first by hand and then through a Director. The last tests load the shipped
// Proving Ground, once with its own followers and once with a generated crowd, and measure
// distances frame by frame.
float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
json V(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// Runs after the follower in every physics step, before the agents move:
// what the follower left behind for the navigation step.
class AfterFollower : public platform::Behaviour {
 public:
  // Has to be set before the next physics step, which dereferences it; Probe does so.
  AIController* follower = nullptr;
  // These fields hold the state in the middle of the latest step. Reading the agent after Steps
  // returns would give its state after the navigation step, when a path that was pending here may
  // be planned already.
  bool pending = false;
  bool reached = false;
  Vec3 agentAt{0};
  Vec3 desired{0};
  void OnPhysicsStep() override {
    platform::NavMeshAgent& agent = *follower->agent;
    pending = agent.PathPending();
    reached = follower->ReachDestination();
    agentAt = agent.NextPosition();
    desired = agent.DesiredVelocity();
  }
};

struct FollowerScene : ::testing::Test {
  TestEngine t;
  AIController* follower = nullptr;
  platform::NavMeshAgent* agent = nullptr;

  // With the defaults the follower stands at x = -6 and the player, placed by Load, at x = 6, with
  // the block from x = -2 to 2 between them. The marker is 5 units from the follower, beyond the
  // stopping distance of 2.
  struct Options {
    Vec3 follower{-6, 0, 0};
    Vec3 marker{-6, 0, 5};
    // Without a hub nothing names the player, so the follower keeps the marker from the scene as
    // its target.
    bool hub = true;
    float stoppingDistance = 2;
  };

  static json Obj(const std::string& name, Vec3 at, json components, json children = json::array()) {
    // One braced element may arrive as the element itself (compilers differ); lists stay lists.
    if (!components.is_array()) components = json::array({components});
    // A single child {"name": "Door"} becomes a list of one, since the scene wants a list of
    // children.
    if (!children.is_array()) children = json::array({children});
    return {{"name", name}, {"position", V(at)}, {"components", components}, {"children", children}};
  }
  // The same box is given to navigation, so that paths respect it, and to physics, so that bodies
  // collide with it. The position is its centre: the floor at y = -0.5 with height 1 has its top
  // at 0, and the block at y = 1 with height 2 has its top at 2.
  static json Block(const std::string& name, Vec3 at, Vec3 size) {
    return Obj(name, at,
               {{{"type", "NavigationStatic"}, {"fields", {{"boxes", {{{"center", V(Vec3(0))}, {"size", V(size)}}}}}}},
                {{"type", "BoxCollider"}, {"fields", {{"size", V(size)}}}}});
  }

  // Has to run before a test uses follower or agent, which are null until then.
  void Load(const Options& o) {
    json objects = json::array();
    objects.push_back(Block("Floor", {0, -0.5f, 0}, {24, 1, 24}));
    objects.push_back(Block("Block", {0, 1, 0}, {4, 2, 4}));
    objects.push_back(Obj("Marks", {0, 0, 0}, json::array(), {Obj("Door", o.marker, json::array())}));
    // The player carries an Animator because the hub's Player field refers to that component, not
    // to the object.
    objects.push_back(Obj("Player", {6, 0, 0}, {{{"type", "Animator"}, {"fields", {{"controller", "humanoid"}}}}}));
    if (o.hub)
      objects.push_back(Obj("Hub", {0, 0, 0}, {{{"type", "GameManager"}, {"fields", {{"Player", "@/Player#Animator"}}}}}));
    // The agent starts switched off and two levels down; start-up enables it and lifts it.
    json agentObject = Obj("Agent", {0, 0, 0},
                     {{{"type", "NavMeshAgent"}, {"enabled", false}, {"fields", {{"speed", 3.5}, {"acceleration", 8}}}}});
    // The target written here is the marker, so a test can see whether start-up replaces it with
    // the player.
    objects.push_back(Obj("Follower", o.follower,
                          {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                           {{"type", "Animator"}, {"fields", {{"controller", "humanoid"}}}},
                           {{"type", "CharacterController"}},
                           {{"type", "AIController"},
                            {"fields", {{"target", "@/Marks/Door"}, {"StoppingDistance", o.stoppingDistance}}}}},
                          {Obj("Model", {0, 0, 0}, json::array(), {agentObject})}));
    t.Load(json{{"scene", "Follower Test"}, {"objects", objects}}.dump());
    follower = t.Object("Follower").GetComponent<AIController>();
    agent = t.Object("Follower/Model/Agent").GetComponent<platform::NavMeshAgent>();
  }
  // Makes each frame as long as one physics step, so that a number of frames is a number of steps
  // and the probe's values can be tied to a step count.
  void Steps(int n) { t.Frames(n, platform::Clock::kFixedStep); }
  // Call it after Load, which sets follower. The component belongs to the follower's object, so
  // the reference lasts as long as that object does.
  AfterFollower& Probe() {
    auto& probe = t.Object("Follower").AddComponent<AfterFollower>();
    probe.follower = follower;
    return probe;
  }
  platform::Transform& Node(const std::string& path) { return t.Object(path).Node(); }
};

TEST_F(FollowerScene, StartUpLiftsAndEnablesTheAgentAndFollowsThePlayer) {
  Load({});
  // A position in the world. Start-up gives the agent a new parent, and that must not move it.
  const Vec3 agentWasAt = agent->Node().Position();
  t.Frames(1);  // shorter than a physics step: only start-up ran
  EXPECT_TRUE(agent->Enabled());
  EXPECT_EQ(agent->Node().Parent(), &follower->Node());
  EXPECT_EQ(agent->Node().Position(), agentWasAt);
  // The agent goes on placing its own node but leaves the node's rotation alone.
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_TRUE(agent->updatePosition);
  EXPECT_EQ(follower->agent.Get(), agent);
  EXPECT_EQ(follower->character.Get(), t.Object("Follower").GetComponent<character::CharacterController>());
  EXPECT_EQ(follower->m_Animator.Get(), t.Object("Follower").GetComponent<platform::Animator>());
  EXPECT_EQ(follower->target.Get(), &Node("Player")) << "the scene's target gives way to the player";
}

TEST_F(FollowerScene, WithoutAHubTheSceneTargetStaysUntilAHubWithAPlayerAppears) {
  Load({.hub = false});
  // The follower goes on looking while it finds nobody: ten frames without a hub, three with a hub
  // whose Player is empty, then a single frame after Player is set.
  t.Frames(10);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door"));

  platform::GameObject& hubObject = t.engine().CreateObject("Hub");
  auto& hub = hubObject.AddComponent<core::GameManager>();
  t.Frames(3);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door")) << "a hub without a player names nobody";

  hub.Player = t.Object("Player").GetComponent<platform::Animator>();
  t.Frames(1);
  EXPECT_EQ(follower->target.Get(), &Node("Player"));

  // Found once: later targets are only changed by calls.
  follower->SetTarget(&Node("Marks/Door"));
  t.Frames(5);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door"));
  // Takes effect inside the call; no frame is run before the check.
  follower->SetTargetPlayer();
  EXPECT_EQ(follower->target.Get(), &Node("Player"));
}

TEST_F(FollowerScene, ATargetWithinTheStoppingDistanceIsReachedWithZeroMoves) {
  // The marker is 1.5 units away with a stopping distance of 2. In the first step the path has
  // been asked for but not planned, so being near doesn't count yet; in the second it is planned
  // and the follower has arrived. The move must be zero in both, or the character would twitch
  // while it waits for the plan.
  Load({.follower = {-6, 0, 0}, .marker = {-6, 0, 1.5f}, .hub = false});
  AfterFollower& probe = Probe();
  Steps(1);
  EXPECT_TRUE(probe.pending);
  EXPECT_FALSE(probe.reached) << "not while the path is pending";
  EXPECT_EQ(follower->LastMove(), Vec3(0));
  Steps(1);
  EXPECT_FALSE(probe.pending);
  EXPECT_TRUE(probe.reached);
  EXPECT_EQ(agent->PathStatus(), platform::NavPathStatus::Complete);
  EXPECT_EQ(follower->LastMove(), Vec3(0));
  Steps(20);
  EXPECT_TRUE(probe.reached);
  EXPECT_EQ(follower->LastMove(), Vec3(0));
}

// Where the follower stands and where the target is, after the path is planned.
struct Arrival {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  Vec3 follower;
  Vec3 marker;
  platform::NavPathStatus status;
  bool reached;
  // Not the opposite of reached: a follower at the end of a partial path has not arrived and
  // doesn't move either.
  bool moves;
};

// The base fixture doesn't load a scene by itself, so the test can place the follower and the
// marker from the parameter first.
class FollowerArrival : public FollowerScene, public ::testing::WithParamInterface<Arrival> {};

TEST_P(FollowerArrival, ReachDestinationNeedsThePathDoneAndCompleteWithinTheStoppingDistance) {
  const Arrival k = GetParam();
  Load({.follower = k.follower, .marker = k.marker, .hub = false});
  AfterFollower& probe = Probe();
  // The path is pending in the first step and planned by the second, so three steps leave one to
  // spare.
  Steps(3);
  EXPECT_FALSE(probe.pending);
  EXPECT_EQ(agent->PathStatus(), k.status);
  EXPECT_EQ(follower->ReachDestination(), k.reached);
  EXPECT_EQ(follower->LastMove() != Vec3(0), k.moves);
}

// The stopping distance is 2 in all cases: 1.5 units away is within it, 5 is beyond. In the last
// case the follower at x = -3.2 is 1.2 units from the block's side at x = -2, and the marker lies
// on top at height 2, where the path can't lead.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowerArrival,
    ::testing::Values(
        Arrival{"WithinTheStoppingDistance", {-6, 0, 0}, {-6, 0, 1.5f}, platform::NavPathStatus::Complete, true, false},
        Arrival{"BeyondIt", {-6, 0, 0}, {-6, 0, 5}, platform::NavPathStatus::Complete, false, true},
        // The top of the block is an island: the way ends at its foot, right beside the follower,
        // which stands there, never counted as arrived.
        Arrival{"PartialPathEndingAtHand", {-3.2f, 0, 0}, {0, 2, 0}, platform::NavPathStatus::Partial, false, false}),
    [](const ::testing::TestParamInfo<Arrival>& info) { return std::string(info.param.name); });

TEST_F(FollowerScene, ReachDestinationWaitsForTheAgentToStandStill) {
  Load({.follower = {-6, 0, 0}, .marker = {-6, 0, 1.5f}, .hub = false});
  Steps(3);
  // Speed counts only while there is a path, so without one the first refusal below could not
  // happen.
  ASSERT_TRUE(agent->HasPath());
  ASSERT_TRUE(follower->ReachDestination());
  agent->SetVelocity(Vec3(0.01f, 0, 0));
  EXPECT_FALSE(follower->ReachDestination()) << "any speed at all is still moving";
  agent->SetVelocity(Vec3(0));
  EXPECT_TRUE(follower->ReachDestination());
  // Drops the path but keeps the target. A speed of 0.5, far above the 0.01 refused before, then
  // no longer stands in the way of arriving.
  agent->ResetPath();
  agent->SetVelocity(Vec3(0.5f, 0, 0));
  EXPECT_TRUE(follower->ReachDestination()) << "without a path the speed is not asked";
}

TEST_F(FollowerScene, AFarTargetHandsTheAgentsSteeringToTheCharacterAroundTheBlock) {
  Load({});
  AfterFollower& probe = Probe();
  Steps(30);
  EXPECT_FALSE(probe.reached);
  const Vec3 move = follower->LastMove();
  // Exact equality works because the probe reads the steering in the same step the follower used
  // it, before navigation changes it. At a top speed of 3.5, steering at 3.5 units a second gives
  // a move of length 1.
  EXPECT_EQ(move, probe.desired / agent->speed) << "the agent's steering, as a fraction of its top speed, is the move";
  EXPECT_EQ(move.y, 0);
  EXPECT_NEAR(platform::Magnitude(move), 1.0f, 1e-4f) << "at the agent's top speed the character runs";
  // The block stands on the straight line to the player: the way goes round a corner.
  EXPECT_GT(std::abs(move.z), 0.3f * platform::Magnitude(move));
}

TEST_F(FollowerScene, WithoutATargetTheCharacterStandsStill) {
  Load({});
  // Thirty steps get the character running, so the zero afterwards can come only from the lost
  // target. One step is enough to stop it.
  Steps(30);
  ASSERT_NE(follower->LastMove(), Vec3(0));
  follower->SetTarget(nullptr);
  Steps(1);
  EXPECT_EQ(follower->LastMove(), Vec3(0));
}

// The humanoid is knocked `offset` units away from its agent along x.
struct Push {
  float offset;
  bool warped;
};

class FollowerPush : public FollowerScene, public ::testing::WithParamInterface<Push> {};

TEST_P(FollowerPush, TheAgentIsPutBackOnTheHumanoidInTheNextStep) {
  const Push push = GetParam();
  Load({});
  Steps(10);
  ASSERT_TRUE(agent->HasPath());
  AfterFollower& probe = Probe();

  platform::Transform& root = Node("Follower");
  const Vec3 agentAt = agent->Node().Position();
  // The agent's node has been a child of the root since start-up and is carried along, so it is
  // set back afterwards to open the gap. In the other order both would end up shifted together.
  root.SetPosition(root.Position() + Vec3(push.offset, 0, 0));
  agent->Node().SetPosition(agentAt);  // only the humanoid moved
  Steps(1);

  // The probe looks before the navigation step. A warped agent is already on the root there, while
  // a dragged one still lags by the whole offset of 0.4 and is brought back by the navigation
  // step. The two checks at the end ask the same of both: no gap once the step is over.
  if (push.warped) {
    EXPECT_LT(FlatDistance(probe.agentAt, root.Position()), 0.05f) << "placed at once";
    EXPECT_TRUE(probe.pending) << "a warp drops the path; the next destination plans anew";
  } else {
    EXPECT_NEAR(FlatDistance(probe.agentAt, root.Position()), push.offset, 0.1f) << "dragged by its node instead";
    EXPECT_FALSE(probe.pending);
  }
  EXPECT_LT(FlatDistance(agent->NextPosition(), root.Position()), 0.1f);
  EXPECT_LT(FlatDistance(agent->Node().Position(), root.Position()), 0.1f);
}

// The two offsets lie on either side of the distance at which the follower warps its agent instead
// of letting it be dragged. If that distance moves out of the span from 0.4 to 0.6, one of the
// cases has to move with it.
INSTANTIATE_TEST_SUITE_P(Offsets, FollowerPush, ::testing::Values(Push{0.4f, false}, Push{0.6f, true}));

// ---- Cutscene navigation track -----------------------------------------------

struct NavigationTrack : FollowerScene {
  // Has to stay above mixer, which is made from it: members are initialised in the order they are
  // declared.
  character::AIControlTrack track;
  character::AIControlMixerBehaviour mixer = track.CreateTrackMixer();
  character::AIControlBehaviour clip;

  void SetUp() override {
    Load({});
    // Start-up makes the player the target. Without this frame the follower would still have the
    // scene's marker, which is also the clip's destination, and a retarget could not be seen.
    t.Frames(1);
    clip.destination = &Node("Marks/Door");
  }
  // The first input has a weight of 0.9 but no clip, so the mixer has to pass over it however
  // heavy it is. A null bound means the follower itself.
  void Frame(float weight, platform::Object* bound = nullptr) {
    const character::AIControlInput inputs[] = {{0.9f, nullptr}, {weight, &clip}};
    mixer.ProcessFrame(bound ? bound : follower, inputs);
  }
};

TEST_F(NavigationTrack, AClipRetargetsOnceWhenItsWeightPassesOneHalf) {
  Frame(0.3f);
  EXPECT_EQ(follower->target.Get(), &Node("Player"));
  Frame(0.5f);
  EXPECT_EQ(follower->target.Get(), &Node("Player")) << "one half is not enough";
  Frame(0.6f);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door"));
  EXPECT_TRUE(clip.destinationSet);

  // Sent back to the player by hand, so that a second retarget would show. The clip's
  // destinationSet is still true and keeps the weights 0.6 and 1.0 from acting.
  follower->SetTargetPlayer();
  Frame(0.6f);
  Frame(1.0f);
  EXPECT_EQ(follower->target.Get(), &Node("Player")) << "once per run of the timeline";

  // The clip ending changes nothing; playing the timeline again re-arms it.
  Frame(0.0f);
  EXPECT_EQ(follower->target.Get(), &Node("Player"));
  clip.OnGraphStart();
  EXPECT_FALSE(clip.destinationSet);
  Frame(0.7f);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door"));
}

// In both cases destinationSet must stay false, so that the clip isn't used up by a frame in which
// it could not act.
TEST_F(NavigationTrack, ABindingThatIsNoFollowerOrAClipWithoutDestinationDoesNothing) {
  Frame(1.0f, t.Object("Player").GetComponent<platform::Animator>());
  EXPECT_FALSE(clip.destinationSet);
  clip.destination.Reset();
  Frame(1.0f);
  EXPECT_FALSE(clip.destinationSet);
  EXPECT_EQ(follower->target.Get(), &Node("Player"));
}

TEST_F(NavigationTrack, AFollowerOffTheMeshIsRetargetedOnceItIsBackOnIt) {
  // A disabled agent is not on the mesh. The mixer then leaves destinationSet false although the
  // weight of 0.8 is enough, and the same weight works once the agent is back.
  agent->SetEnabled(false);
  Frame(0.8f);
  EXPECT_FALSE(clip.destinationSet);
  EXPECT_EQ(follower->target.Get(), &Node("Player"));
  agent->SetEnabled(true);
  ASSERT_TRUE(agent->IsOnNavMesh());
  Frame(0.8f);
  EXPECT_TRUE(clip.destinationSet);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door"));
}

TEST_F(NavigationTrack, ATimelineRetargetsItsFollowerOncePerPlay) {
  auto& director = t.Object("Marks").AddComponent<platform::Director>();
  std::string error;
  director.SetAsset(platform::ReadTimeline(R"({ "duration": 2, "wrap": "none", "tracks": [
      { "name": "Follower", "type": "AIControlTrack", "clips": [
        { "start": 0.5, "duration": 1, "blendIn": 0.4, "data": { "destination": "Marks/Door" } } ] } ] })",
                                           "timelines/Nav.json", error));
  ASSERT_TRUE(director.Asset()) << error;
  // Bound under the track's name and to the object, while the frames made by hand pass the
  // component itself. The track has to find the AIController on the object.
  director.SetBinding("Follower", &t.Object("Follower"));
  director.Play();
  // The clip starts at 0.5 s and blends in over 0.4 s, so it is half in at 0.7 s. The first look,
  // at 0.6 s, comes before that and the next, at 0.8 s, after it; the replay is looked at after
  // 0.9 s.
  t.Seconds(0.6);
  EXPECT_EQ(follower->target.Get(), &Node("Player")) << "the clip's weight has not passed one half";
  t.Seconds(0.2);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door"));
  follower->SetTargetPlayer();
  t.Seconds(0.3);
  EXPECT_EQ(follower->target.Get(), &Node("Player")) << "once per run";
  // In all 0.6 + 0.2 + 0.3 + 1 = 2.1 s have passed, more than the duration of 2, and with wrap
  // "none" the director stops by itself.
  t.Seconds(1);
  ASSERT_EQ(director.State(), platform::DirectorState::Stopped);
  director.Play();
  t.Seconds(0.9);
  EXPECT_EQ(follower->target.Get(), &Node("Marks/Door")) << "playing again re-arms the clip";
}

TEST_F(NavigationTrack, AClipResolvesItsDestinationInTheSceneThatPlaysIt) {
  // The asset holds its destination as a path, which becomes a reference to a node only when a
  // playable is made for a scene. The flag set on the template shows that the playable starts as a
  // copy of it.
  character::AIControlClip asset;
  asset.template_.destinationSet = true;
  const platform::Scene& scene = *t.Object("Marks").Scene();
  for (const char* path : {"@/Marks/Door", "Marks/Door"}) {
    asset.destination = path;
    const character::AIControlBehaviour playable = asset.CreatePlayable(scene);
    EXPECT_EQ(playable.destination.Get(), &Node("Marks/Door")) << path;
    EXPECT_TRUE(playable.destinationSet) << "a copy of the template";
  }
  // A path that leads nowhere gives an empty destination, which the mixer passes over.
  asset.destination = "Marks/Window";
  EXPECT_FALSE(asset.CreatePlayable(scene).destination);
}

}  // namespace

// ---- On the proving ground ---------------------------------------------------

namespace {

// The proving ground's two followers start north of the block, the player
// south of it; the block spans |x| <= 4, 5.5 <= z <= 6.5.
struct FollowersOnProvingGround : ::testing::Test {
  TestEngine t;
  std::vector<AIController*> followers;
  platform::Transform* player = nullptr;

  void SetUp() override {
    ASSERT_TRUE(t.engine().Scenes().LoadNow("Proving Ground"));
    for (const char* name : {"Followers/Follower 1", "Followers/Follower 2"})
      followers.push_back(t.Object(name).GetComponent<AIController>());
    player = &t.Object("Player").Node();
  }
  // Asks for both signs, the follower's own word and a last move of zero. An empty list would
  // count as arrived, so SetUp has to have filled it.
  bool AllArrived() const {
    for (AIController* f : followers)
      if (!f->ReachDestination() || f->LastMove() != Vec3(0)) return false;
    return true;
  }
  // Widens the block's half sizes of 4 and 0.5 by the margin: a point is inside when |x| < 4.2 and
  // z lies between 5.3 and 6.7.
  static bool InsideBlock(Vec3 p) {
    const float margin = 0.2f;  // most of the capsule's radius: brushing a corner is fine
    return std::abs(p.x) < 4 + margin && std::abs(p.z - 6) < 0.5f + margin;
  }
};

TEST_F(FollowersOnProvingGround, FollowersWalkRoundTheBlockAndArriveAtTheirStoppingDistanceWithoutPushing) {
  const std::size_t n = followers.size();
  std::vector<float> widestAtTheBlock(n, 0);
  std::vector<Vec3> was(n);
  // Here -1 stands for "not standing yet"; a measured speed is never negative.
  std::vector<float> arrivalSpeed(n, -1);
  for (std::size_t i = 0; i < n; ++i) was[i] = followers[i]->Node().Position();
  const Vec3 playerAt = player->Position();
  float closestPair = 1e9f, closestToPlayer = 1e9f;
  t.Seconds(0.5);
  for (AIController* f : followers) ASSERT_GT(platform::Magnitude(f->LastMove()), 0.75f) << "running off";
  // The half second above was 30 frames at 60 a second, so the count goes on from there. The limit
  // of 60 * 20 = 1200 frames is 20 s of play in all.
  int frames = 30;
  for (; frames < 60 * 20 && !AllArrived(); ++frames) {
    t.Frames(1);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 at = followers[i]->Node().Position();
      ASSERT_FALSE(InsideBlock(at)) << "follower " << i + 1 << " at " << at.x << ", " << at.z;
      // Looks only while the follower is level with the block, z from 5.5 to 6.5, so the value
      // tells how far out it passed. Above 4 means beside the end.
      if (std::abs(at.z - 6) < 0.5f) widestAtTheBlock[i] = std::max(widestAtTheBlock[i], std::abs(at.x));
      closestToPlayer = std::min(closestToPlayer, FlatDistance(at, player->Position()));
      for (std::size_t j = i + 1; j < n; ++j)
        closestPair = std::min(closestPair, FlatDistance(at, followers[j]->Node().Position()));
      // The ground speed in the frame the follower came to stand.
      const float speed = FlatDistance(at, was[i]) * 60;
      // Written once, in the first frame with a zero move. The speed is the way made in one frame
      // times 60: 0.025 units in a frame are 1.5 units a second.
      if (arrivalSpeed[i] < 0 && followers[i]->LastMove() == Vec3(0)) arrivalSpeed[i] = speed;
      // Comes last, because the speed above is measured from the place in the previous frame.
      was[i] = at;
    }
  }
  ASSERT_LT(frames, 60 * 20) << "the followers never arrived";
  // A lower bound as well: 24 units in 3 s would be 8 units a second, more than walking or running
  // explains.
  EXPECT_GT(frames, 60 * 3) << "24 units of way take a while";
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("follower " + std::to_string(i + 1));
    EXPECT_GT(widestAtTheBlock[i], 4.0f) << "passed the block beside its end";
    const float left = FlatDistance(followers[i]->Node().Position(), player->Position());
    // Read from the component, since each follower may have a stopping distance of its own in the
    // scene.
    const float stop = followers[i]->StoppingDistance;
    EXPECT_GT(left, stop - 0.25f) << "stands at its stopping distance, not at the player";
    EXPECT_LT(left, stop + 0.25f);
    // Slowed to a walk (1.5 units/s) before standing, not stopped dead from a run.
    EXPECT_LT(arrivalSpeed[i], 2.5f);
  }
  // Capsules of radius 0.3: nobody touched anybody, and the player was not moved.
  EXPECT_GT(closestPair, 0.8f);
  EXPECT_GT(closestToPlayer, 1.5f);
  EXPECT_LT(FlatDistance(player->Position(), playerAt), 1e-3f);

  // Arrived means standing: zero moves, no creeping.
  std::vector<Vec3> stood;
  for (AIController* f : followers) stood.push_back(f->Node().Position());
  t.Seconds(2);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(followers[i]->LastMove(), Vec3(0));
    EXPECT_LT(FlatDistance(followers[i]->Node().Position(), stood[i]), 0.05f);
  }
  EXPECT_LT(FlatDistance(player->Position(), playerAt), 1e-3f);

  // The player leaves: the followers set off again by themselves.
  core::GameManager::Instance()->SetPlayerPosition(&t.Object("Start Points/Wall").Node());
  t.Seconds(1);
  for (AIController* f : followers) EXPECT_GT(platform::Magnitude(f->LastMove()), 0.75f);
}

TEST_F(FollowersOnProvingGround, AFollowerPushedOffItsAgentHasItsAgentWarpedBackNextStep) {
  t.Seconds(1.5);  // walking
  AIController& f = *followers[0];
  platform::Transform& root = f.Node();
  platform::NavMeshAgent& agent = *f.agent;
  // Kept so that the agent can be set back after the root's move has carried it along, which
  // leaves a gap of about 0.6.
  const Vec3 agentAt = agent.Node().Position();
  root.SetPosition(root.Position() + Vec3(0.6f, 0, 0));
  agent.Node().SetPosition(agentAt);
  // The gap has to be there before the step, or the checks after it would pass with nothing done.
  ASSERT_GT(FlatDistance(agent.NextPosition(), root.Position()), 0.5f);
  t.Frames(1, platform::Clock::kFixedStep);
  EXPECT_LT(FlatDistance(agent.NextPosition(), root.Position()), 0.1f);
  EXPECT_LT(FlatDistance(agent.Node().Position(), root.Position()), 0.1f);
  t.Seconds(0.5);
  EXPECT_GT(platform::Magnitude(f.LastMove()), 0.1f) << "and walks on";
}

}  // namespace

// ---- A crowd of followers ----------------------------------------------------

namespace {

// The proving ground with its two followers replaced by `n` copies of the
// first, in rows on the north ground.
std::string ProvingGroundWithFollowers(int n) {
  std::ifstream in(std::string(ZUMBREL_CONTENT_DIR) + "/scenes/Proving Ground.json");
  json scene = json::parse(in);
  for (json& object : scene["objects"]) {
    if (object["name"] != "Followers") continue;
    // A copy, because the children it is taken from are replaced at the end of this pass.
    const json model = object["children"][0];
    json copies = json::array();
    for (int k = 0; k < n; ++k) {
      json f = model;
      const std::string name = "Follower " + std::to_string(k + 1);
      f["name"] = name;
      // Rows of ten, 1.2 apart in x and 1.1 in z; k / 10 is a whole-number division. For k = 11
      // that gives the second place of the second row, x = -4.8 and z = 15.6.
      f["position"] = {-6.0 + 1.2 * (k % 10), 0, 14.5 + 1.1 * (k / 10)};
      // The controller names its model by a full path that contains the follower's name. Left as
      // copied, the path would lead each copy to the model of the follower it was made from.
      for (json& c : f["components"])
        if (c["type"] == "CharacterController") c["fields"]["m_Character"] = "@/Followers/" + name + "/Model#Animator";
      copies.push_back(f);
    }
    object["children"] = copies;
  }
  return scene.dump();
}

TEST(FollowerCrowd, ACrowdGathersBehindTheFirstArrivalsWithoutShovingThePlayerOrEachOther) {
  constexpr int kCount = 12;
  TestEngine t;
  t.Load(ProvingGroundWithFollowers(kCount));
  std::vector<AIController*> crowd;
  for (int k = 0; k < kCount; ++k)
    crowd.push_back(t.Object("Followers/Follower " + std::to_string(k + 1)).GetComponent<AIController>());
  const platform::Transform& player = t.Object("Player").Node();
  const Vec3 playerAt = player.Position();

  float closestPair = 1e9f, closestToPlayer = 1e9f;
  // Runs the full 20 s instead of waiting for arrivals, because followers that stop behind others
  // need not come within their stopping distance. Measuring in each frame also catches a touch
  // that lasts just a moment.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    t.Frames(1);
    for (int i = 0; i < kCount; ++i) {
      const Vec3 at = crowd[static_cast<std::size_t>(i)]->Node().Position();
      closestToPlayer = std::min(closestToPlayer, FlatDistance(at, player.Position()));
      for (int j = i + 1; j < kCount; ++j)
        closestPair = std::min(closestPair, FlatDistance(at, crowd[static_cast<std::size_t>(j)]->Node().Position()));
    }
  }
  EXPECT_LT(FlatDistance(player.Position(), playerAt), 1e-3f) << "the player was shoved";
  EXPECT_GT(closestToPlayer, 1.5f);
  EXPECT_GT(closestPair, 0.6f) << "two capsules of radius 0.3 touched";
  // The two counts overlap: standing asks for a last move of zero, near for a place within the
  // stopping distance plus 0.25. All twelve have to stand, but two near the player are enough, as
  // the others gather behind them.
  int standing = 0, near = 0;
  for (AIController* f : crowd) {
    standing += f->LastMove() == Vec3(0) ? 1 : 0;
    near += FlatDistance(f->Node().Position(), player.Position()) < f->StoppingDistance + 0.25f ? 1 : 0;
  }
  EXPECT_EQ(standing, kCount) << "the crowd stands still once gathered";
  EXPECT_GE(near, 2) << "the first arrivals stand at their stopping distance";
}

}  // namespace
