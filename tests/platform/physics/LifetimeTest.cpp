// Bodies, colliders and their objects disabled, re-enabled, re-parented and
// destroyed in many orders. Run under AddressSanitizer: a dangling pointer
// inside Bullet shows up as a failure here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

using namespace platform;
using physics_test::MomentLog;
using physics_test::PhysicsScene;

namespace {

// A floor, a trigger volume, a crate body with a part on a child node that
// reaches into the volume, and a second body.
struct Lifetimes : PhysicsScene {
  // Sequences destroy some of these objects, and the pointers are not reset. That is why the check
  // after a sequence searches the scene again instead of using them.
  GameObject* volume = nullptr;
  GameObject* crate = nullptr;
  GameObject* part = nullptr;
  GameObject* other = nullptr;
  void SetUp() override {
    Floor();
    volume = &Make("Volume", Vec3(0, 1, 0));
    // Spans y from -0.5 to 2.5 and x from -1.5 to 1.5. The crate and its part, which reaches from
    // y = 1.25 to 1.75, are both inside; the other body at x = 6 is not.
    AddBox(*volume, Vec3(3), true);
    volume->AddComponent<MomentLog>();
    crate = &Make("Crate", Vec3(0, 0.5f, 0));
    AddBox(*crate);
    Body(*crate);
    crate->AddComponent<MomentLog>();
    part = &Make("Part", Vec3(0, 1, 0), &crate->Node());
    AddBox(*part, Vec3(0.5f));
    part->AddComponent<MomentLog>();
    other = &Make("Other", Vec3(6, 0.5f, 0));
    AddBox(*other);
    Body(*other);
    // Lets contacts and trigger pairs form first, so that each sequence breaks up touches that
    // already exist.
    Steps(5);
  }
  // The world holds exactly the enabled colliders and bodies of active objects.
  void ExpectWorldMatchesScene() {
    std::vector<Collider*> colliders;
    FindAll(colliders);
    std::size_t live = 0;
    // Adds 1 for a live collider and 0 for one that is disabled or on an inactive object, so it
    // does not matter whether the search returns those too.
    for (Collider* c : colliders) live += c->IsActiveAndEnabled();
    std::vector<Rigidbody*> bodies;
    FindAll(bodies);
    std::size_t liveBodies = 0;
    for (Rigidbody* b : bodies) liveBodies += b->IsActiveAndEnabled();
    EXPECT_EQ(world().ColliderCount(), live);
    EXPECT_EQ(world().BodyCount(), liveBodies);
  }
};

struct Sequence {
  // Turned into the test's name by TestName, so rows must differ in more than punctuation.
  const char* name;
  std::function<void(Lifetimes&)> run;
};

class Orders : public Lifetimes, public ::testing::WithParamInterface<Sequence> {};

TEST_P(Orders, LeaveTheWorldConsistent) {
  GetParam().run(*this);
  // Gives deferred destruction a frame end to happen at, and makes the world simulate with
  // whatever the sequence left in it.
  Steps(5);
  ExpectWorldMatchesScene();
  // Queries still work over whatever is left.
  RaycastHit hit;
  // Far from the other objects, so the hit depends on the ground alone. The ray runs from y = 5 to
  // y = -5.
  EXPECT_TRUE(Physics::Raycast(Vec3(20, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, hit));
}

// Looks up the engine on each call. The table uses it only inside its lambdas, which run after the
// fixture's engine has been made.
Engine& E() { return Engine::Current(); }

INSTANTIATE_TEST_SUITE_P(
    All, Orders,
    ::testing::Values(
        Sequence{"body object destroyed while its part is in the volume", [](Lifetimes& s) { E().DestroyImmediate(*s.crate); }},
        Sequence{"part destroyed, then the body", [](Lifetimes& s) {
                   E().DestroyImmediate(*s.part);
                   // Has the world simulate the crate without its part before the crate goes as
                   // well.
                   s.Steps(1);
                   E().DestroyImmediate(*s.crate);
                 }},
        Sequence{"body component destroyed, parts stay as static colliders",
                 [](Lifetimes& s) { E().DestroyImmediate(*s.crate->GetComponent<Rigidbody>()); }},
        Sequence{"body disabled and enabled again in one frame", [](Lifetimes& s) {
                   auto* rb = s.crate->GetComponent<Rigidbody>();
                   // No step comes between the two switches. The body must still be counted once
                   // afterwards, neither lost nor added twice.
                   rb->SetEnabled(false);
                   rb->SetEnabled(true);
                 }},
        Sequence{"collider disabled, then its object destroyed in the same frame", [](Lifetimes& s) {
                   // The collider is already out of use when its object is taken down at the end
                   // of the frame, so its removal must work for a collider that is disabled.
                   s.part->GetComponent<BoxCollider>()->SetEnabled(false);
                   E().Destroy(*s.part);
                 }},
        Sequence{"part re-parented from one body to the other",
                 [](Lifetimes& s) { s.part->Node().SetParent(&s.other->Node()); }},
        Sequence{"part re-parented to the scene root", [](Lifetimes& s) { s.part->Node().SetParent(nullptr); }},
        Sequence{"body re-parented under the other body, then that body destroyed", [](Lifetimes& s) {
                   s.crate->Node().SetParent(&s.other->Node());
                   // Lets the world run with one body nested under another before the outer one is
                   // destroyed.
                   s.Steps(2);
                   E().DestroyImmediate(*s.other);
                 }},
        Sequence{"parent of the part deactivated and activated twice", [](Lifetimes& s) {
                   for (int i = 0; i < 2; ++i) {
                     s.crate->SetActive(false);
                     // A step after each switch makes the world run in both states. The second
                     // round would show anything the first left behind.
                     s.Steps(1);
                     s.crate->SetActive(true);
                     s.Steps(1);
                   }
                 }},
        Sequence{"volume destroyed from its own entered moment", [](Lifetimes& s) {
                   struct SelfDestruct : Behaviour {
                     void OnTriggerEntered(Collider&) override { DestroyImmediate(Owner()); }
                   };
                   // Added after SetUp has stepped, when the crate is already inside. The crate
                   // therefore has to leave and come back before this behaviour hears an entry.
                   s.volume->AddComponent<SelfDestruct>();
                   // At y = 5 the crate's underside is at 4.5, above the volume's top at 2.5. One
                   // step there ends the touch; the return to y = 1 is picked up by the steps in
                   // the test body.
                   s.crate->Node().SetPosition(Vec3(0, 5, 0));
                   s.Steps(1);
                   s.crate->Node().SetPosition(Vec3(0, 1, 0));
                 }},
        Sequence{"a new body added above a static collider, then removed", [](Lifetimes& s) {
                   GameObject& holder = s.Make("Holder", Vec3(-6, 3, 0));
                   GameObject& rock = s.Make("Rock", Vec3(0), &holder.Node());
                   s.AddBox(rock);
                   s.Steps(1);
                   // The rock has been static for a step. A body on its parent now claims it, so
                   // it has to change from a static collider to a part of that body.
                   Rigidbody& rb = holder.AddComponent<Rigidbody>();
                   s.Steps(10);
                   // Removes just the component, so the rock must go back to being static before
                   // its holder is destroyed.
                   E().DestroyImmediate(rb);
                   s.Steps(1);
                   E().DestroyImmediate(holder);
                 }},
        Sequence{"every object destroyed at once, children before parents", [](Lifetimes& s) {
                   // No step between the calls, so each removal meets a world that has not
                   // simulated since the last one. The floor stays, and the ray in the test body
                   // relies on it.
                   E().DestroyImmediate(*s.part);
                   E().DestroyImmediate(*s.volume);
                   E().DestroyImmediate(*s.crate);
                   E().DestroyImmediate(*s.other);
                 }},
        Sequence{"the scene replaced by a loaded one", [](Lifetimes& s) {
                   // The new ground reaches from x = -25 to 25, so the ray at x = 20 finds it once
                   // the old floor is gone.
                   s.t.Load(R"({ "scene": "Next", "objects": [ { "name": "Ground", "components": [
                       { "type": "BoxCollider", "fields": { "size": [50, 1, 50] } } ] } ] })");
                 }}),
    [](const auto& info) { return physics_test::TestName(info.param.name); });

TEST_F(Lifetimes, AStaticColliderMovedUnderABodyMovesWithIt) {
  GameObject& rock = Make("Rock", Vec3(-10, 5, 0));
  AddBox(rock);
  GameObject& carrier = Make("Carrier", Vec3(-10, 20, 0));
  AddBox(carrier);
  Rigidbody& rb = Body(carrier);
  rb.SetUseGravity(false);
  Steps(2);
  // The rock keeps its world position here and stays at y = 5, 15 below the carrier, which is
  // where the rays look for it.
  rock.Node().SetParent(&carrier.Node());
  rb.SetVelocity(Vec3(0, 0, 3));
  Steps(50);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(-10, 5, -5), Vec3(0, 0, 1), 3, kAllLayers, hit));
  ASSERT_TRUE(Physics::Raycast(Vec3(-10, 5, -5), Vec3(0, 0, 1), 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider, rock.GetComponent<BoxCollider>());
  // The hit names the rock's collider but the carrier's body, which shows that the rock now
  // belongs to that body.
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_NEAR(rock.Node().Position().z, 3.0f, 0.01f);
}

TEST_F(Lifetimes, APartMovedToAnotherBodyFollowsThatBody) {
  Rigidbody* otherBody = other->GetComponent<Rigidbody>();
  otherBody->SetUseGravity(false);
  // Lifted clear of the floor, so that no friction slows the body and its distance is exactly
  // speed times time.
  other->Node().SetPosition(Vec3(6, 3, 0));
  part->Node().SetParent(&other->Node());
  // Measured after the change of parent and not assumed, since the crate may have settled a little
  // during SetUp.
  const Vec3 offset = part->Node().Position() - other->Node().Position();
  otherBody->SetVelocity(Vec3(0, 0, 2));
  Steps(30);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->AttachedRigidbody(), otherBody);
  EXPECT_NEAR(other->Node().Position().z, 2 * 30 * Clock::kFixedStep, 1e-3f);
  const Vec3 now = part->Node().Position() - other->Node().Position();
  EXPECT_NEAR(Distance(now, offset), 0.0f, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(part->Node().Position() + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, hit));
  EXPECT_EQ(hit.collider, part->GetComponent<BoxCollider>());
}

TEST_F(Lifetimes, ABodyUnderAMovingNodeIsCarriedAlong) {
  GameObject& platform = Make("Platform", Vec3(-10, 0, 0));
  other->Node().SetParent(&platform.Node());
  other->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(1);
  // Read after a step under the new parent, so that the difference below comes from the platform's
  // move alone.
  const Vec3 before = other->Node().Position();
  platform.Node().SetPosition(Vec3(-10, 0, 4));
  Steps(1);
  EXPECT_NEAR(other->Node().Position().z, before.z + 4, 1e-3f);
}

TEST_F(Lifetimes, ScalingANodeResizesItsColliders) {
  GameObject& pillar = Make("Pillar", Vec3(-20, 0, 0));
  AddBox(pillar);
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-20, 0, -10), Vec3(0, 0, 1), 20, kAllLayers, hit));
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
  pillar.Node().SetLocalScale(Vec3(1, 1, 4));
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(-20, 0, -10), Vec3(0, 0, 1), 20, kAllLayers, hit));
  EXPECT_NEAR(hit.point.z, -2.0f, 1e-4f);
  pillar.GetComponent<BoxCollider>()->SetSize(Vec3(1, 1, 2));
  // No step after SetSize, unlike after the scale: a query must see the new size right away. Size
  // 2 times scale 4 is 8 deep, so the near face is at z = -4.
  ASSERT_TRUE(Physics::Raycast(Vec3(-20, 0, -10), Vec3(0, 0, 1), 20, kAllLayers, hit));
  EXPECT_NEAR(hit.point.z, -4.0f, 1e-4f);
}

TEST_F(Lifetimes, TheEngineShutsDownWithEverythingStillInTheWorld) {
  // Declared before the engine so that it outlives it; the behaviours still write here during
  // shutdown.
  std::vector<std::string> journal;
  auto engine = std::make_unique<testing_support::TestEngine>();
  Engine& e = engine->engine();
  // A stack of unit boxes, the middle one a trigger, each listening.
  for (int i = 0; i < 5; ++i) {
    GameObject& go = e.CreateObject("Body" + std::to_string(i));
    go.Node().SetPosition(Vec3(0, static_cast<float>(i), 0));
    // Boxes of size 1 placed 1 apart meet face to face, so Body2 as the trigger touches both Body1
    // and Body3.
    go.AddComponent<BoxCollider>().SetTrigger(i == 2);
    go.AddComponent<Rigidbody>().SetUseGravity(false);
    go.AddComponent<MomentLog>().journal = &journal;
  }
  engine->Frames(3, Clock::kFixedStep);
  PhysicsWorld& w = e.GetService<PhysicsWorld>();
  EXPECT_EQ(w.BodyCount(), 5u);
  EXPECT_EQ(w.ColliderCount(), 5u);
  for (const char* seen : {"Body1<TE:Body2", "Body2<TE:Body1", "Body2<TE:Body3", "Body3<TE:Body2"})
    EXPECT_NE(std::find(journal.begin(), journal.end(), seen), journal.end()) << seen;
  // Shuts down while the boxes still touch. From here on `e` and `w` refer to destroyed objects,
  // and only the journal may be read.
  engine.reset();
  // Every pair that began ends once, by the shutdown at the latest.
  for (const std::string& entry : journal) {
    const auto at = entry.find('<');
    const std::string kind = entry.substr(at + 1, 2);
    if (kind != "TE" && kind != "CE") continue;
    // Builds the matching left entry: "Body1<TE:Body2" gives "Body1<" + "TL" + ":Body2". The kind
    // is two characters long, hence the +3.
    const std::string left = entry.substr(0, at + 1) + (kind == "TE" ? "TL" : "CL") + entry.substr(at + 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), left), 1) << left;
  }
}

}  // namespace
