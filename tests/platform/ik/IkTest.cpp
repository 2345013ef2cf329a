/*
 * Checks the IK components and the two-bone solver on one small rig that is loaded from a scene
 * string before each test. Some tests run whole frames to see a solver take part in the engine's
 * update, while others call Solve directly so that one step can be measured alone. Solvers write
 * into the same transforms they read, so a pose stays bent until it is set back, and tests that
 * solve repeatedly restore the rotations in between. Expected values follow from the rig's
 * numbers: the shoulder is at (0.2, 1.4, 0) and both arm bones are 0.3 long.
 */
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/ik/HandPoser.h"
#include "platform/ik/LookAtIK.h"
#include "platform/ik/TwoBoneIk.h"
#include "support/Testing.h"

namespace {

using namespace platform;

// A player with a small rig (an arm bent 90 degrees at the elbow, a head), a
// prop with a grip target and a finger pose, and every IK component.
constexpr const char* kRig = R"({"scene": "Rig", "objects": [
  {"name": "Player", "components": [
     {"type": "FullBodyBipedIK", "fields": {
        "IKPositionWeight": 0.75,
        "leftHandEffector": {"target": "@/Prop/Grip", "positionWeight": 1, "rotationWeight": 0.5},
        "rightHandEffector": {"position": [1, 2, 3], "rotation": [0, 90, 0], "positionWeight": 0.25},
        "bodyEffector": {"positionWeight": 0.1},
        "references": {"pelvis": "@/Player/Pelvis", "leftUpperArm": "@/Player/Pelvis/Shoulder",
                       "leftForearm": "@/Player/Pelvis/Shoulder/Elbow",
                       "leftHand": "@/Player/Pelvis/Shoulder/Elbow/Hand"}}},
     {"type": "LookAtIK", "fields": {"target": "@/Prop", "position": [0, 1.6, 5], "weight": 0.3, "bodyWeight": 0.2,
        "headWeight": 0.9, "eyesWeight": 0.4, "clampWeight": 0.6, "head": "@/Player/Pelvis/Head",
        "spine": ["@/Player/Pelvis"], "eyes": []}},
     {"type": "GrounderFullBodyBiped", "enabled": false, "fields": {"ik": "@/Player#FullBodyBipedIK",
        "weight": 0.5, "maxStep": 0.4, "heightOffset": 0.02}}],
   "children": [{"name": "Pelvis", "position": [0, 1, 0], "children": [
     {"name": "Head", "position": [0, 0.6, 0]},
     {"name": "Shoulder", "position": [0.2, 0.4, 0], "children": [
       {"name": "Elbow", "position": [0.3, 0, 0], "children": [
         {"name": "Hand", "position": [0, -0.3, 0], "components": [
            {"type": "HandPoser", "fields": {"poseRoot": "@/Prop/Grip", "weight": 0.8}}],
          "children": [{"name": "Finger", "children": [{"name": "Tip"}]}]}]}]}]}]},
  {"name": "Prop", "position": [0.6, 1.5, 0.3], "children": [
     {"name": "Grip", "rotation": [0, 0, 45], "children": [
        {"name": "Finger Pose", "rotation": [40, 0, 0], "children": [{"name": "Tip Pose", "rotation": [20, 0, 0]}]}]}]}
]})";

// The rig is loaded afresh for each test, so changed weights and poses do not leak from one to the
// next.
class IkTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  void SetUp() override { t.Load(kRig); }
  Transform& Node(const char* path) { return t.Object(path).Node(); }
};

// Compares axis by axis, so a failure names the axis that is off. The tolerance holds for each
// axis, not for the distance.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(IkTest, EveryComponentReadsItsWeightsTargetsAndSwitchesFromTheScene) {
  const auto& ik = *t.Object("Player").GetComponent<FullBodyBipedIK>();
  EXPECT_FLOAT_EQ(ik.IKPositionWeight, 0.75f);
  // References in the scene are resolved to the live node, so the addresses can be compared.
  EXPECT_EQ(ik.leftHandEffector.target.Get(), &Node("Prop/Grip"));
  EXPECT_FLOAT_EQ(ik.leftHandEffector.positionWeight, 1);
  EXPECT_FLOAT_EQ(ik.leftHandEffector.rotationWeight, 0.5f);
  // The right hand has no target in the scene, so its goal comes from its own position and
  // rotation fields.
  EXPECT_FALSE(ik.rightHandEffector.target);
  ExpectNear(ik.rightHandEffector.GoalPosition(), Vec3(1, 2, 3));
  // Scene rotations are Euler angles in degrees. Comparing by the angle between them avoids the
  // sign question, as q and -q are the same rotation.
  EXPECT_LT(Angle(ik.rightHandEffector.GoalRotation(), Euler(0, 90, 0)), 1e-3f);
  EXPECT_FLOAT_EQ(ik.rightHandEffector.positionWeight, 0.25f);
  // The scene leaves this weight out, so it keeps its default of 0.
  EXPECT_FLOAT_EQ(ik.rightHandEffector.rotationWeight, 0);
  EXPECT_FLOAT_EQ(ik.bodyEffector.positionWeight, 0.1f);
  EXPECT_EQ(ik.references.leftHand.Get(), &Node("Player/Pelvis/Shoulder/Elbow/Hand"));
  EXPECT_FALSE(ik.references.rightHand);

  const auto& poser = *t.Object("Player/Pelvis/Shoulder/Elbow/Hand").GetComponent<HandPoser>();
  EXPECT_EQ(poser.poseRoot.Get(), &Node("Prop/Grip"));
  EXPECT_FLOAT_EQ(poser.weight, 0.8f);
  EXPECT_TRUE(poser.Enabled());

  const auto& look = *t.Object("Player").GetComponent<LookAtIK>();
  EXPECT_EQ(look.target.Get(), &Node("Prop"));
  ExpectNear(look.position, Vec3(0, 1.6f, 5));
  EXPECT_FLOAT_EQ(look.weight, 0.3f);
  EXPECT_FLOAT_EQ(look.bodyWeight, 0.2f);
  EXPECT_FLOAT_EQ(look.headWeight, 0.9f);
  EXPECT_FLOAT_EQ(look.eyesWeight, 0.4f);
  EXPECT_FLOAT_EQ(look.clampWeight, 0.6f);
  EXPECT_EQ(look.head.Get(), &Node("Player/Pelvis/Head"));
  // Stops the test here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(look.spine.size(), 1u);
  EXPECT_EQ(look.spine[0].Get(), &Node("Player/Pelvis"));
  EXPECT_TRUE(look.eyes.empty());

  const auto& grounder = *t.Object("Player").GetComponent<GrounderFullBodyBiped>();
  // The scene sets "enabled" to false on this component, while the hand poser, which says nothing,
  // starts enabled.
  EXPECT_FALSE(grounder.Enabled());
  EXPECT_EQ(grounder.ik.Get(), &ik);
  EXPECT_FLOAT_EQ(grounder.weight, 0.5f);
  EXPECT_FLOAT_EQ(grounder.maxStep, 0.4f);
  EXPECT_FLOAT_EQ(grounder.heightOffset, 0.02f);
}

TEST_F(IkTest, ContentNamesTheComponentsAndTheLookAtWeightOperation) {
  const Registry& reg = *t.engine().GetRegistry();
  for (const char* type : {"FullBodyBipedIK", "HandPoser", "LookAtIK", "GrounderFullBodyBiped"}) {
    const TypeInfo* info = reg.Find(type);
    ASSERT_NE(info, nullptr) << type;
    // Looked up by name in the registry, the way content refers to an operation, rather than
    // through the C++ method.
    EXPECT_NE(info->FindOperation("SetEnabled"), nullptr) << type << " can be switched by event lists";
  }
  auto& look = *t.Object("Player").GetComponent<LookAtIK>();
  const OperationInfo* op = reg.Find("LookAtIK")->FindOperation("SetLookAtWeight");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->arg, ArgKind::Float);
  // The operation is called through its registered entry: component, argument and the function
  // stored with it. 0.65 replaces the scene's 0.3, so the change is visible.
  op->invoke(look, EventArg{0.65f}, op->fn.get());
  EXPECT_FLOAT_EQ(look.weight, 0.65f);
}

TEST_F(IkTest, TwoBoneReachPutsTheWristOnTheGoalByWeightAndKeepsBoneLengths) {
  Transform& shoulder = Node("Player/Pelvis/Shoulder");
  Transform& elbow = Node("Player/Pelvis/Shoulder/Elbow");
  Transform& hand = Node("Player/Pelvis/Shoulder/Elbow/Hand");
  // Copied before any solve, because the solver moves the very nodes these come from. The hand
  // starts at (0.5, 1.1, 0).
  const Vec3 a = shoulder.Position(), start = hand.Position();
  const float upper = Distance(a, elbow.Position()), lower = Distance(elbow.Position(), start);
  struct Case {
    Vec3 goal;
    float weight;
    Vec3 expected;
  };
  // About 0.37 from the shoulder, well within the 0.6 the two bones span.
  const Vec3 reachable = a + Vec3(0.1f, 0.2f, 0.3f);
  // Weight 0.5 puts the hand midway between its start and the goal. For the goal 5 units away the
  // hand stops 0.6 from the shoulder.
  const Case cases[] = {
      {reachable, 1, reachable},
      {reachable, 0.5f, (start + reachable) * 0.5f},
      {reachable, 0, start},
      // Out of reach: the arm points at the goal, stretched to its length.
      {a + Vec3(0, 0, 5), 1, a + Vec3(0, 0, upper + lower)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "weight " << c.weight);
    // Each solve leaves the joints turned, so the rest rotations are kept and put back. Otherwise
    // a later case would not begin with the hand at start.
    const Quat shoulderRest = shoulder.LocalRotation(), elbowRest = elbow.LocalRotation();
    SolveTwoBone(shoulder, elbow, hand, c.goal, c.weight, Vec3(0, 0, 1));
    ExpectNear(hand.Position(), c.expected, 1e-3f);
    // Joints may only turn. Bone lengths and the shoulder's place must come out unchanged even for
    // the goal out of reach.
    EXPECT_NEAR(Distance(a, elbow.Position()), upper, 1e-5f);
    EXPECT_NEAR(Distance(elbow.Position(), hand.Position()), lower, 1e-5f);
    ExpectNear(shoulder.Position(), a, 1e-6f);
    shoulder.SetLocalRotation(shoulderRest);
    elbow.SetLocalRotation(elbowRest);
  }

  // A straight arm still bends, in the plane the bend normal gives.
  elbow.SetLocalRotation(Euler(0, 0, 90));  // the forearm now continues along +x
  // Turning (0, -0.3, 0) by 90 degrees about z gives (0.3, 0, 0), so the hand is 0.6 out and the
  // arm has no bend of its own to follow.
  ExpectNear(hand.Position(), a + Vec3(0.6f, 0, 0), 1e-5f);
  // With sides 0.3 and 0.3 over a base of 0.4 the elbow sits 0.2 along and sqrt(0.09 - 0.04),
  // about 0.22, to the side. The normal decides which side.
  SolveTwoBone(shoulder, elbow, hand, a + Vec3(0.4f, 0, 0), 1, Vec3(0, 0, 1));
  ExpectNear(hand.Position(), a + Vec3(0.4f, 0, 0), 1e-3f);
  EXPECT_NEAR(elbow.Position().z, a.z, 1e-4f) << "bent in the plane square to the bend normal";
  EXPECT_GT(elbow.Position().y, a.y) << "to the side the normal picks";
}

TEST_F(IkTest, TheBipedSolverPullsTheHandToItsTargetAfterTheAnimatorByMasterTimesEffectorWeight) {
  auto& ik = *t.Object("Player").GetComponent<FullBodyBipedIK>();
  auto& look = *t.Object("Player").GetComponent<LookAtIK>();
  // Look-at, hand poser and the body pull are switched off, so whatever moves the hand comes from
  // the left hand effector.
  look.SetEnabled(false);
  t.Object("Player/Pelvis/Shoulder/Elbow/Hand").GetComponent<HandPoser>()->SetEnabled(false);
  ik.bodyEffector.positionWeight = 0;
  ik.leftHandEffector.rotationWeight = 1;
  Transform& hand = Node("Player/Pelvis/Shoulder/Elbow/Hand");
  // The grip is about 0.51 from the shoulder, within the arm's 0.6, so full weight can reach it
  // exactly.
  const Vec3 start = hand.Position(), grip = Node("Prop/Grip").Position();

  ik.IKPositionWeight = 1;
  t.Frames(1);
  ExpectNear(hand.Position(), grip, 1e-3f);
  EXPECT_LT(Angle(hand.Rotation(), Node("Prop/Grip").Rotation()), 0.01f);

  ik.IKPositionWeight = 0;
  // The solved pose stays in the transforms, so the arm is set back by hand before the zero weight
  // can be judged.
  Node("Player/Pelvis/Shoulder").SetLocalRotation(Identity());
  Node("Player/Pelvis/Shoulder/Elbow").SetLocalRotation(Identity());
  hand.SetLocalRotation(Identity());
  t.Frames(1);
  ExpectNear(hand.Position(), start, 1e-5f);
  EXPECT_LT(Angle(hand.Rotation(), Identity()), 1e-3f) << "a zero master weight leaves the pose alone";

  ik.SetEnabled(false);
  ik.IKPositionWeight = 1;
  t.Frames(1);
  ExpectNear(hand.Position(), start, 1e-5f);  // a disabled solver does nothing

  ik.SetEnabled(true);
  // The effector's own position was never set in the scene, so falling back to it would drag the
  // hand towards the origin. The hand must stay where it is.
  DestroyImmediate(t.Object("Prop"));
  t.Frames(1);
  ExpectNear(hand.Position(), start, 1e-5f);  // a destroyed target pulls nowhere, not to the origin
}

TEST_F(IkTest, StraightLimbsBendLikeAHumansKneesForwardElbowsBack) {
  auto& ik = *t.Object("Player").GetComponent<FullBodyBipedIK>();
  ik.IKPositionWeight = 1;
  ik.bodyEffector.positionWeight = 0;
  ik.leftHandEffector.positionWeight = 0;
  ik.leftHandEffector.rotationWeight = 0;
  // Facing +x makes forward and back readable as the sign of x, and shows that the bend follows
  // the character's facing, not a fixed world axis.
  t.Object("Player").Node().SetRotation(Euler(0, 90, 0));  // the character faces +x
  // Three nodes in a straight vertical line below `top`, 0.5 apart.
  const auto chain = [&](const std::string& name, Vec3 top, Ref<Transform>& a, Ref<Transform>& b, Ref<Transform>& c) {
    Transform& n0 = t.engine().CreateObject(name + " 0").Node();
    Transform& n1 = t.engine().CreateObject(name + " 1").Node();
    Transform& n2 = t.engine().CreateObject(name + " 2").Node();
    n1.SetParent(&n0);
    n2.SetParent(&n1);
    // Placed from the top down in world space, because moving a parent carries its children along.
    n0.SetPosition(top);
    n1.SetPosition(top - Vec3(0, 0.5f, 0));
    n2.SetPosition(top - Vec3(0, 1, 0));
    a = &n0;
    b = &n1;
    c = &n2;
  };
  BipedBones& r = ik.references;
  // The chains are separate root objects, joined to the solver only through the bone references.
  chain("Leg", Vec3(0, 1, 0), r.rightThigh, r.rightCalf, r.rightFoot);
  chain("Arm", Vec3(0, 1.5f, 0), r.rightUpperArm, r.rightForearm, r.rightHand);
  ik.rightFootEffector.position = Vec3(0, 0.3f, 0);
  ik.rightFootEffector.positionWeight = 1;
  ik.rightHandEffector.position = Vec3(0, 0.8f, 0);
  ik.rightHandEffector.positionWeight = 1;
  // Both goals are 0.7 below the top of a limb 1 long. The middle joint is then 0.35 down and
  // sqrt(0.25 - 0.1225), about 0.36, out, well past the 0.1 checked below.
  ik.Solve();
  ExpectNear(r.rightFoot->Position(), Vec3(0, 0.3f, 0), 1e-3f);
  ExpectNear(r.rightHand->Position(), Vec3(0, 0.8f, 0), 1e-3f);
  EXPECT_GT(r.rightCalf->Position().x, 0.1f) << "the knee goes forward";
  EXPECT_LT(r.rightForearm->Position().x, -0.1f) << "the elbow goes back";
}

TEST_F(IkTest, TheBodyEffectorMovesThePelvisByWeight) {
  auto& ik = *t.Object("Player").GetComponent<FullBodyBipedIK>();
  // The left hand is let go so that only the body effector acts.
  ik.leftHandEffector.positionWeight = 0;
  ik.leftHandEffector.rotationWeight = 0;
  ik.IKPositionWeight = 1;
  ik.bodyEffector.position = Vec3(0, 0, 1);
  ik.bodyEffector.positionWeight = 0.5f;
  ik.Solve();
  // Halfway from the pelvis at (0, 1, 0) to the goal at (0, 0, 1).
  ExpectNear(Node("Player/Pelvis").Position(), Vec3(0, 0.5f, 0.5f));
}

TEST_F(IkTest, LookAtTurnsTheHeadTowardsTheGoalByWeightWithinTheClamp) {
  auto& look = *t.Object("Player").GetComponent<LookAtIK>();
  // Without spine bones the head carries the whole turn, so its angle shows the weight and the
  // clamp directly.
  look.spine.clear();
  Transform& head = Node("Player/Pelvis/Head");
  const Vec3 eye = head.Position();
  // A target node would take the place of the position field, which the loop sets.
  look.target.Reset();
  look.headWeight = 1;
  struct Case {
    float weight, clampWeight, angle;  // target's angle off forward, in degrees, to the right
    float expected;                    // head's angle off forward after one solve
  };
  // The weight scales the turn: 0.5 of 60 is 30. The clamp narrows the range to 180 * (1 -
  // clampWeight) degrees in these cases: 0.5 stops a 120 degree goal at 90, and 1 allows no turn.
  for (const Case c :
       {Case{1, 0, 60, 60}, Case{0.5f, 0, 60, 30}, Case{0, 0, 60, 0}, Case{1, 0.5f, 120, 90}, Case{1, 1, 60, 0}}) {
    SCOPED_TRACE(testing::Message() << "weight " << c.weight << " clamp " << c.clampWeight << " at " << c.angle);
    // Solve starts from the current pose, so the head has to face forward again before each case.
    head.SetRotation(Identity());
    look.weight = c.weight;
    look.clampWeight = c.clampWeight;
    look.position = eye + AngleAxis(c.angle, WorldUp()) * Vec3(0, 0, 2);
    look.Solve();
    EXPECT_NEAR(SignedAngle(WorldForward(), head.Forward(), WorldUp()), c.expected, 0.05f);
  }
}

TEST_F(IkTest, LookAtFollowsItsTargetNodeAndSharesTheTurnWithTheSpine) {
  auto& look = *t.Object("Player").GetComponent<LookAtIK>();
  look.weight = 1;
  look.clampWeight = 0;
  look.bodyWeight = 0.5f;
  look.headWeight = 1;
  // The goal is level with the head and 90 degrees to the right. The head stands right above the
  // pelvis, so turning the pelvis about the vertical does not move it.
  const Vec3 goal = Node("Player/Pelvis/Head").Position() + Vec3(2, 0, 0);
  Node("Prop").SetPosition(goal);
  look.Solve();
  // A body weight of 0.5 takes half of the 90 degrees.
  EXPECT_NEAR(SignedAngle(WorldForward(), Node("Player/Pelvis").Forward(), WorldUp()), 45, 0.05f);
  Transform& head = Node("Player/Pelvis/Head");
  // The head turns on top of what the spine already gave it, so it must end on the goal and not
  // overshoot by the pelvis's 45.
  ExpectNear(head.Forward(), glm::normalize(goal - head.Position()), 1e-3f);
}

TEST_F(IkTest, HandPoserShapesTheFingersLikeThePoseByWeight) {
  auto& poser = *t.Object("Player/Pelvis/Shoulder/Elbow/Hand").GetComponent<HandPoser>();
  Transform& finger = Node("Player/Pelvis/Shoulder/Elbow/Hand/Finger");
  Transform& tip = Node("Player/Pelvis/Shoulder/Elbow/Hand/Finger/Tip");
  Transform& hand = Node("Player/Pelvis/Shoulder/Elbow/Hand");
  const Quat handBefore = hand.LocalRotation();
  poser.weight = 1;
  poser.Solve();
  // The pose bones are named "Finger Pose" and "Tip Pose", so they are paired with the hand's
  // bones by their place in the hierarchy, not by name.
  EXPECT_LT(Angle(finger.LocalRotation(), Euler(40, 0, 0)), 1e-3f);
  EXPECT_LT(Angle(tip.LocalRotation(), Euler(20, 0, 0)), 1e-3f);
  // The grip itself is rolled by 45 degrees, which would show up here if the pose root's own
  // rotation were copied.
  EXPECT_LT(Angle(hand.LocalRotation(), handBefore), 1e-4f) << "the hand bone is the effector's";

  finger.SetLocalRotation(Identity());
  tip.SetLocalRotation(Identity());
  poser.weight = 0.5f;
  poser.Solve();
  // Half of the pose's 40 degrees, measured from the reset finger.
  EXPECT_NEAR(Angle(finger.LocalRotation(), Identity()), 20, 1e-2f);

  finger.SetLocalRotation(Identity());
  poser.poseRoot.Reset();
  poser.weight = 1;
  poser.Solve();
  EXPECT_LT(Angle(finger.LocalRotation(), Identity()), 1e-4f) << "no pose root: the animated pose stays";
}

}  // namespace
