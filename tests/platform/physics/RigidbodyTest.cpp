// Bodies under gravity, forces, the kinematic switch and constraints.
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixture.h"

using namespace platform;
using physics_test::PhysicsScene;

namespace {

// One shape and where its node should come to rest. The shape is added through a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct Resting {
  const char* name;
  float expectedY;  // node height at rest on a floor whose top is at 0
  void (*addShape)(GameObject&);
  bool freezeRotation = false;  // a capsule on its round end would topple
};

class BodyRests : public PhysicsScene, public ::testing::WithParamInterface<Resting> {};

// 200 steps are four seconds. The fall from y = 3 takes less than one, which leaves the rest for
// settling before height, sideways drift and speed are checked.
TEST_P(BodyRests, OnABoxFloorAtTheHeightOfItsShape) {
  Floor();
  GameObject& go = Make("Falling", Vec3(0.3f, 3, -0.2f));
  GetParam().addShape(go);
  Rigidbody& rb = Body(go);
  // Set before the first step, so the body has no chance to tip over.
  if (GetParam().freezeRotation) rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  Steps(200);
  EXPECT_NEAR(go.Node().Position().y, GetParam().expectedY, 0.02f) << GetParam().name;
  EXPECT_NEAR(go.Node().Position().x, 0.3f, 0.01f);
  EXPECT_LT(Magnitude(rb.Velocity()), 0.05f);
}

// The heights are those of the node, not of the shape's centre. The capsule is 1.8 high with its
// centre raised by 0.9, so its lowest point is the node itself and it rests at 0. The scaled box
// is 2 high and rests at 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BodyRests,
    ::testing::Values(
        Resting{"unit box", 0.5f, [](GameObject& go) { go.AddComponent<BoxCollider>(); }},
        Resting{"sphere r 0.25", 0.25f, [](GameObject& go) { go.AddComponent<SphereCollider>().SetRadius(0.25f); }},
        Resting{"upright capsule with its feet at the origin", 0.0f,
                [](GameObject& go) {
                  auto& c = go.AddComponent<CapsuleCollider>();
                  c.SetRadius(0.3f);
                  c.SetHeight(1.8f);
                  c.SetCenter(Vec3(0, 0.9f, 0));
                },
                true},
        Resting{"box scaled by its node", 1.0f,
                [](GameObject& go) {
                  go.Node().SetLocalScale(Vec3(2));
                  go.AddComponent<BoxCollider>();
                }},
        // The body's node sits 0.5 above its only part, whose bottom is 1 below the node.
        Resting{"box on a child node", 1.0f,
                [](GameObject& go) {
                  // A lambda without captures cannot reach the fixture's Make, so the child is
                  // created through the current engine.
                  GameObject& child = Engine::Current().CreateObject("Part");
                  child.Node().SetParent(&go.Node(), false);
                  child.Node().SetLocalPosition(Vec3(0, -0.5f, 0));
                  child.AddComponent<BoxCollider>();
                }}),
    [](const auto& info) { return physics_test::TestName(info.param.name); });

// The two bodies differ only in the gravity switch and are 5 apart, so they do not touch.
TEST_F(PhysicsScene, AFreeBodyFallsWithGravityAndOnlyWhenItsSwitchIsOn) {
  GameObject& a = Make("A", Vec3(0, 10, 0));
  a.AddComponent<SphereCollider>();
  Rigidbody& falling = Body(a);
  GameObject& b = Make("B", Vec3(5, 10, 0));
  b.AddComponent<SphereCollider>();
  Rigidbody& floating = Body(b);
  floating.SetUseGravity(false);
  Steps(50);  // one second
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.01f);
  // Exact motion falls 4.905 in a second. Stepping with the speed updated first gives 9.81 * 0.02
  // * 0.02 * 1275, about 5.00, so the tolerance has to allow for the step size.
  EXPECT_NEAR(a.Node().Position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  // Compared exactly: with nothing acting on it the body must not drift at all.
  EXPECT_EQ(b.Node().Position().y, 10.0f);
  floating.SetUseGravity(true);
  Steps(1);
  // One step of gravity, 9.81 * 0.02 or about 0.196, so the switch works from the next step on,
  // also for a body that has been at rest for a second.
  EXPECT_NEAR(floating.Velocity().y, -9.81f * Clock::kFixedStep, 1e-4f);
}

struct ForceCase {
  ForceMode mode;
  float mass;
  float expectedVelocity;  // after one step, force 10 along x, no gravity
};

class ForceModes : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

// The body first takes a step without any push, then one with it, and then one more to see that
// the speed stays.
TEST_P(ForceModes, ChangeVelocityAsTheirModeSays) {
  GameObject& go = Make("Body", Vec3(0, 5, 0));
  go.AddComponent<SphereCollider>();
  Rigidbody& rb = Body(go);
  rb.SetUseGravity(false);
  rb.SetMass(GetParam().mass);
  Steps(1);
  rb.AddForce(Vec3(10, 0, 0), GetParam().mode);
  Steps(1);
  EXPECT_NEAR(rb.Velocity().x, GetParam().expectedVelocity, 1e-4f);
  // A force lasts one step only.
  Steps(1);
  EXPECT_NEAR(rb.Velocity().x, GetParam().expectedVelocity, 1e-4f);
}

// With mass 2 and a push of 10, Force gives 10 / 2 * 0.02 = 0.1 and Acceleration 10 * 0.02 = 0.2.
// Impulse gives 10 / 2 = 5 and VelocityChange 10. So two modes divide by the mass, and two are
// scaled by the step's length.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 2.0f, 10.0f / 2.0f * Clock::kFixedStep},
                                           ForceCase{ForceMode::Acceleration, 2.0f, 10.0f * Clock::kFixedStep},
                                           ForceCase{ForceMode::Impulse, 2.0f, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 2.0f, 10.0f}));

// Adds a force or a torque in every frame moment while enabled.
class FramePusher : public Behaviour {
 public:
  Vec3 force{0};
  Vec3 torque{0};
  ForceMode mode = ForceMode::Force;
  // The object must also carry a Rigidbody, as the result is not checked. A zero vector adds
  // nothing, so either push can be used alone.
  void OnFrame() override {
    auto* rb = GetComponent<Rigidbody>();
    if (force != Vec3(0)) rb->AddForce(force, mode);
    if (torque != Vec3(0)) rb->AddTorque(torque, mode);
  }
};

// Physics takes 50 steps a second, so at 30 fps some steps have no new frame before them, and at
// 500 fps ten frames fall on each step. Counting each call as a full step's push would give far
// too little in the first case and ten times too much in the second.
TEST_F(PhysicsScene, AContinuousForceAddedEveryFrameActsTheSameAtAnyFrameRate) {
  for (const ForceMode mode : {ForceMode::Force, ForceMode::Acceleration}) {
    for (const double fps : {30.0, 60.0, 144.0, 500.0}) {
      SCOPED_TRACE(testing::Message() << "fps " << fps << (mode == ForceMode::Force ? " force" : " acceleration"));
      GameObject& go = Make("Pushed", Vec3(0, 5, 0));
      go.AddComponent<SphereCollider>();
      Rigidbody& rb = Body(go);
      rb.SetUseGravity(false);
      rb.SetMass(2);
      // Drag would eat into the spin that is compared below.
      rb.SetAngularDrag(0);
      // Leaves the vertical axis as the only one to turn about, so the spin can be worked out from
      // a single inertia.
      rb.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
      auto& pusher = go.AddComponent<FramePusher>();
      pusher.force = Vec3(10, 0, 0);
      pusher.torque = Vec3(0, 10, 0);
      pusher.mode = mode;
      // One second of frames; what the last frames added acts in the step after.
      t.Frames(static_cast<int>(fps), 1 / fps);
      // Switched off first, so that the following step uses up what is pending and no new push is
      // added.
      pusher.SetEnabled(false);
      Steps(1);
      // The speed after one second: 10 / 2 = 5 for a force and 10 for an acceleration, which
      // ignores the mass. In the same way the spin is 10 / 0.2 = 50 or 10.
      const float perSecond = mode == ForceMode::Force ? 10.0f / 2 : 10.0f;
      // A sphere of radius 0.5 and mass 2 has the inertia 0.4 m r^2 = 0.2.
      const float spin = mode == ForceMode::Force ? 10.0f / 0.2f : 10.0f;
      EXPECT_NEAR(rb.Velocity().x, perSecond, 1e-3f * perSecond);
      EXPECT_NEAR(rb.AngularVelocity().y, spin, 1e-3f * spin);
      Steps(5);
      EXPECT_NEAR(rb.Velocity().x, perSecond, 1e-3f * perSecond) << "nothing acts once the pushing stops";
      EXPECT_NEAR(rb.AngularVelocity().y, spin, 1e-3f * spin);
      // Every round starts at the same place, so the body has to be gone before the next one is
      // made.
      engine().DestroyImmediate(go);
    }
  }
}

// Goes through the ways to move a kinematic body in turn: forces, which do nothing, then
// MovePosition, then its node.
TEST_F(PhysicsScene, AKinematicBodyIgnoresGravityAndForcesFollowsItsNodeAndPushesDynamicBodies) {
  Floor();
  GameObject& pusher = Make("Pusher", Vec3(-3, 0.5f, 0));
  AddBox(pusher);
  Rigidbody& kinematic = Body(pusher);
  kinematic.SetKinematic(true);
  GameObject& crate = Make("Crate", Vec3(0, 0.5f, 0));
  AddBox(crate);
  Body(crate);
  Steps(10);
  kinematic.AddForce(Vec3(0, 1000, 0), ForceMode::Impulse);
  Steps(10);
  // Exact, after an impulse of 1000 and 20 steps of gravity: nothing but a move may shift it.
  EXPECT_EQ(pusher.Node().Position(), Vec3(-3, 0.5f, 0));
  // Swept along x by MovePosition, 2 units per second, into the crate.
  for (int i = 0; i < 100; ++i) {
    // A new target before each step: 100 moves of 0.04 take it from x = -3 to 1. The crate starts
    // at x = 0, right in its path.
    kinematic.MovePosition(Vec3(-3 + 0.04f * static_cast<float>(i + 1), 0.5f, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher.Node().Position().x, 1.0f, 1e-4f);
  EXPECT_GT(crate.Node().Position().x, 1.9f);  // pushed ahead of the pusher's front face at 1.5
  // Moving its node by hand places it there.
  pusher.Node().SetPosition(Vec3(10, 0.5f, 10));
  Steps(1);
  // One step is enough for the body to take over the node's position, and that step does not write
  // the old one back.
  EXPECT_EQ(pusher.Node().Position(), Vec3(10, 0.5f, 10));
  EXPECT_NEAR(kinematic.Position().x, 10.0f, 1e-5f);
}

// The node is moved while the body is held, to show that the fall starts at the new place and not
// where the body was created.
TEST_F(PhysicsScene, SwitchingKinematicOffLetsTheBodyFallFromWhereItIs) {
  GameObject& go = Make("Held", Vec3(0, 4, 0));
  AddBox(go);
  Rigidbody& rb = Body(go);
  rb.SetKinematic(true);
  Steps(20);
  go.Node().SetPosition(Vec3(1, 6, 0));
  Steps(5);
  EXPECT_EQ(go.Node().Position(), Vec3(1, 6, 0));
  // Half a second of falling covers 0.5 * 9.81 * 0.25, about 1.23, so y has to end below about
  // 4.87. That alone would also be true of a fall from the first height of 4; x staying at 1 rules
  // that out.
  rb.SetKinematic(false);
  Steps(25);
  EXPECT_LT(go.Node().Position().y, 6.0f - 0.5f * 9.81f * 0.25f + 0.1f);
  EXPECT_NEAR(go.Node().Position().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsScene, FrozenPositionAxesHoldWhateverPushesAlongThem) {
  GameObject& go = Make("Frozen", Vec3(0, 3, 0));
  AddBox(go);
  Rigidbody& rb = Body(go);
  rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ);
  rb.SetVelocity(Vec3(1, 5, 2));
  // The frozen parts are dropped when the velocity is set, before any step has run.
  EXPECT_EQ(rb.Velocity(), Vec3(1, 0, 0));
  Steps(25);
  rb.AddForce(Vec3(0, 100, 100), ForceMode::Impulse);
  Steps(25);
  const Vec3 p = go.Node().Position();
  // Exact values, since the axes must hold against gravity and an impulse of 100 without creeping.
  // Along the free axis, 50 steps at speed 1 give a distance of 1.
  EXPECT_EQ(p.y, 3.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  // Releasing the height lets gravity act again.
  rb.SetConstraints(RigidbodyConstraints::FreezePositionZ);
  // The new set replaces the old one, so leaving out the Y axis frees it, and the held body has to
  // start moving again.
  Steps(10);
  EXPECT_LT(go.Node().Position().y, 3.0f);
}

// The same push is given to a free body and a frozen one, 10 apart so that they cannot meet. The
// free one shows that the push is strong enough to turn a body.
TEST_F(PhysicsScene, FrozenRotationKeepsAnOffCentreHitFromTurningTheBody) {
  Floor();
  for (bool freeze : {false, true}) {
    GameObject& go = Make(freeze ? "Frozen" : "Free", Vec3(freeze ? 5.0f : -5.0f, 0.5f, 0));
    AddBox(go);
    Rigidbody& rb = Body(go);
    if (freeze) rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(5);
    // An impulse about the vertical axis turns the crate while it stays flat on the floor.
    rb.AddTorque(Vec3(0, 5, 0), ForceMode::Impulse);
    rb.AddForce(Vec3(0, 0, 2), ForceMode::Impulse);
    Steps(30);
    const float turned = Angle(go.Node().Rotation(), Identity());
    if (freeze) EXPECT_LT(turned, 1e-3f);
    else EXPECT_GT(turned, 5.0f);
  }
}

// Each step divides the speed by 1 + drag * step. Ten steps at 1 / 1.04 leave about 6.756 of 10.
// The tolerance of 0.01 tells this from the smooth decay exp(-0.4), which would leave about 6.703.
TEST_F(PhysicsScene, DragSlowsABodyAsDocumented) {
  GameObject& go = Make("Sliding", Vec3(0, 5, 0));
  go.AddComponent<SphereCollider>();
  Rigidbody& rb = Body(go);
  rb.SetUseGravity(false);
  rb.SetDrag(2.0f);
  rb.SetVelocity(Vec3(10, 0, 0));
  Steps(10);
  const float perStep = 1.0f / (1.0f + 2.0f * Clock::kFixedStep);
  EXPECT_NEAR(rb.Velocity().x, 10.0f * std::pow(perStep, 10.0f), 0.01f);
}

// The jump must not be taken as motion: one step later the body is 2 * 0.02 = 0.04 past the new
// place, with the speed it had before.
TEST_F(PhysicsScene, MovingADynamicBodysNodeTeleportsItAndKeepsItsVelocity) {
  GameObject& go = Make("Thrown", Vec3(0, 50, 0));
  go.AddComponent<SphereCollider>();
  Rigidbody& rb = Body(go);
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(2, 0, 0));
  Steps(5);
  go.Node().SetPosition(Vec3(-10, 20, 3));
  Steps(1);
  EXPECT_NEAR(go.Node().Position().x, -10 + 2 * Clock::kFixedStep, 1e-4f);
  EXPECT_NEAR(go.Node().Position().y, 20.0f, 1e-5f);
  EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5f);
}

// Each run builds and drops an engine of its own, so nothing can carry over from the first to the
// second.
TEST_F(PhysicsScene, TheSameRunTwiceGivesBitIdenticalPlacements) {
  const auto run = [] {
    testing_support::TestEngine e;
    Engine& engine = e.engine();
    GameObject& floor = engine.CreateObject("Floor");
    floor.Node().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>().SetSize(Vec3(40, 1, 40));
    std::vector<Transform*> nodes;
    for (int i = 0; i < 30; ++i) {
      GameObject& go = engine.CreateObject("Body" + std::to_string(i));
      // Small offsets in x and z and a different turn for each body make the pile lean and tumble,
      // which gives the solver many contacts whose order could matter.
      go.Node().SetPosition(Vec3(0.3f * static_cast<float>(i % 5), 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i % 3)));
      go.Node().SetRotation(Euler(7.0f * static_cast<float>(i), 11.0f * static_cast<float>(i), 0));
      if (i % 2) go.AddComponent<BoxCollider>();
      else go.AddComponent<SphereCollider>();
      go.AddComponent<Rigidbody>();
      nodes.push_back(&go.Node());
    }
    // Each frame is exactly one fixed step long, so the run covers 300 steps, or six seconds.
    e.Frames(300, Clock::kFixedStep);
    std::vector<float> out;
    for (Transform* n : nodes) {
      const Vec3 p = n->Position();
      const Quat q = n->Rotation();
      // Seven floats for each body, copied out while the engine and its nodes still exist.
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  // Has to stop the test on a mismatch, because memcmp reads the first run's length from both.
  ASSERT_EQ(first.size(), second.size());
  // Compares bits and not values, so even 0 and -0 count as different.
  EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
  // The pile did move: the run is not trivially the same.
  EXPECT_LT(first[1], 1.0f + 1.1f * 29.0f);
}

TEST_F(PhysicsScene, MaterialsDecideHowBodiesSlideAndBounce) {
  Floor();
  struct Case {
    float x;
    PhysicsMaterial material;
  };
  // Minimum lets the slider's 0 win over the floor's friction. In the same way Maximum below lets
  // the ball's 0.9 win over whatever the floor has.
  PhysicsMaterial slippery;
  slippery.friction = 0;
  slippery.frictionCombine = MaterialCombine::Minimum;
  PhysicsMaterial rubber;
  rubber.bounciness = 0.9f;
  rubber.bounceCombine = MaterialCombine::Maximum;
  std::vector<Rigidbody*> sliders;
  // The default material comes first and the special one second, here and for the balls. The
  // checks at the end rely on this order.
  for (const Case& c : {Case{-5, PhysicsMaterial{}}, Case{5, slippery}}) {
    GameObject& go = Make("Slider", Vec3(c.x, 0.5f, 0));
    AddBox(go).SetMaterial(c.material);
    sliders.push_back(&Body(go));
  }
  std::vector<GameObject*> balls;
  for (const Case& c : {Case{-5, PhysicsMaterial{}}, Case{5, rubber}}) {
    // Ten units ahead of the sliders, which cover less than 4 in the time watched and so do not
    // reach the balls.
    GameObject& go = Make("Ball", Vec3(c.x, 3, 10));
    go.AddComponent<SphereCollider>().SetMaterial(c.material);
    Body(go);
    balls.push_back(&go);
  }
  Steps(5);
  // The sliders get their speed after a few steps on the floor, while the balls are already
  // falling. Those 5 steps and the next 36 make 0.82 s, just past the first impact.
  for (Rigidbody* rb : sliders) rb->SetVelocity(Vec3(0, 0, 3));
  // Falling 2.5 units takes about 0.71 s; watch the next 0.4 s after the first impact.
  Steps(36);
  // The highest point is tracked over the watched steps, so the test does not depend on when
  // exactly a ball turns. A ball lying still has its centre at 0.5, hence the limit of 0.6 for no
  // bounce.
  float highest[2] = {0, 0};
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    for (int b = 0; b < 2; ++b) highest[b] = std::max(highest[b], balls[static_cast<std::size_t>(b)]->Node().Position().y);
  }
  EXPECT_LT(sliders[0]->Velocity().z, 0.05f);       // friction 0.6 on 0.6 stops it within a second
  EXPECT_NEAR(sliders[1]->Velocity().z, 3.0f, 1e-3f);  // no friction keeps it going
  EXPECT_LT(highest[0], 0.6f);                         // no bounce
  EXPECT_GT(highest[1], 1.5f);                         // bounces well up
}

// Constraints can be given as a list of names or as one number, and both forms are read here.
TEST_F(PhysicsScene, ContentSetsEveryBodyField) {
  t.Load(R"({ "scene": "Bodies", "objects": [
    { "name": "Heavy", "position": [0, 5, 0], "components": [
      { "type": "SphereCollider", "fields": { "radius": 0.25, "center": [0, 0.25, 0] } },
      { "type": "Rigidbody", "fields": { "mass": 80, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
        "isKinematic": true, "velocity": [1, 2, 3],
        "constraints": ["FreezeRotationX", "FreezeRotationY", "FreezeRotationZ", "FreezePositionY"] } } ] },
    { "name": "Flags", "components": [ { "type": "Rigidbody", "fields": { "constraints": 112 } } ] } ] })");
  auto* rb = t.Object("Heavy").GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->Mass(), 80.0f);
  EXPECT_EQ(rb->Drag(), 0.5f);
  EXPECT_EQ(rb->AngularDrag(), 0.1f);
  EXPECT_FALSE(rb->UseGravity());
  EXPECT_TRUE(rb->IsKinematic());
  // The three single axes add up to the combined value.
  EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
  EXPECT_EQ(t.Object("Flags").GetComponent<Rigidbody>()->Constraints(), RigidbodyConstraints::FreezeRotation);
  // The second object has no collider, and its body counts all the same.
  EXPECT_EQ(world().BodyCount(), 2u);
}

// The failed load is reported by a null scene and an entry in the log, and does not throw out of
// LoadNow.
TEST_F(PhysicsScene, AnUnknownConstraintNameStopsTheLoadWithTheNearestNames) {
  platform::Scene* s = engine().Scenes().LoadNow(
      R"({ "scene": "Bad", "objects": [ { "name": "A", "components": [
        { "type": "Rigidbody", "fields": { "constraints": ["FreezeRotationQ"] } } ] } ] })",
      "bad.json");
  EXPECT_EQ(s, nullptr);
  // Both texts have to be in the same entry: the path to the faulty element of the list, and a
  // valid name close to the one that was written.
  bool named = false;
  for (const auto& e : t.log().Entries())
    named |= e.text.find("/constraints/0") != std::string::npos && e.text.find("FreezeRotationX") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
