// Trigger and collision moments: who hears them, exactly once, and the left
// moment when a collider goes away while touching.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace platform;
using physics_test::MomentLog;
using physics_test::PhysicsScene;

namespace {

// Checks trigger and collision moments by stepping a headless engine and comparing the strings
// that MomentLog recorded with the expected ones. SetUp puts a static trigger box at the origin,
// and the tests on this fixture then add objects, step and read the logs. LeftWhenGone runs one
// test over a table of ways to end a touch, with one journal shared by both objects so that the
// order between them is checked too. The last two tests start from PhysicsScene directly, because
// they need no volume.
struct Triggers : PhysicsScene {
  GameObject* volume = nullptr;
  MomentLog* volumeLog = nullptr;
  void SetUp() override {
    volume = &Make("Volume", Vec3(0, 0, 0));
    // Size 2 around the origin spans -1 to 1 on each axis. With no Rigidbody the volume is static.
    AddBox(*volume, Vec3(2), true);
    volumeLog = &volume->AddComponent<MomentLog>();
  }
  // A ball that falls from y = 3 through the volume (it is 2 high) with nothing below.
  GameObject& Ball(const std::string& name = "Ball", Vec3 at = Vec3(0, 3, 0)) {
    GameObject& go = Make(name, at);
    go.AddComponent<SphereCollider>().SetRadius(0.25f);
    Body(go);
    go.AddComponent<MomentLog>();
    return go;
  }
};

TEST_F(Triggers, ABodyFallingThroughAVolumeEntersAndLeavesOnceOnBothObjects) {
  GameObject& ball = Ball();
  // With radius 0.25 the ball touches from y = 1.25 down to y = -1.25. That end is 4.25 units
  // below the start, about 0.93 s of falling, which the 100 steps have to cover.
  Steps(100);
  EXPECT_EQ(volumeLog->seen, (std::vector<std::string>{"TE:Ball", "TL:Ball"}));
  EXPECT_EQ(ball.GetComponent<MomentLog>()->seen, (std::vector<std::string>{"TE:Volume", "TL:Volume"}));
}

TEST_F(Triggers, AKinematicBodyMovedByItsNodeIntoAStaticVolumeEntersAndLeaves) {
  GameObject& mover = Make("Mover", Vec3(-5, 0, 0));
  AddBox(mover, Vec3(0.5f));
  Body(mover).SetKinematic(true);
  Steps(3);
  // The mover's near face is at x = -4.75 and the volume ends at -1. Checking for silence here
  // ties the later entry to the move.
  EXPECT_TRUE(volumeLog->seen.empty());
  mover.Node().SetPosition(Vec3(0.5f, 0, 0));
  Steps(3);
  EXPECT_EQ(volumeLog->seen, (std::vector<std::string>{"TE:Mover"}));
  mover.Node().SetPosition(Vec3(5, 0, 0));
  Steps(3);
  EXPECT_EQ(volumeLog->seen, (std::vector<std::string>{"TE:Mover", "TL:Mover"}));
}

TEST_F(Triggers, AStaticColliderInAStaticVolumeNeverFires) {
  // The rock spans x from 0 to 1, well inside the volume, so the silence comes from neither object
  // having a body and not from a missed overlap.
  GameObject& rock = Make("Rock", Vec3(0.5f, 0, 0));
  AddBox(rock);
  Steps(5);
  EXPECT_TRUE(volumeLog->seen.empty());
}

TEST_F(Triggers, APartOnAChildNodeTellsThePartsObjectAndTheBodysObject) {
  GameObject& body = Make("Body", Vec3(0, 0.2f, 0));
  // Without gravity the body stays put, and its part, at (0.5, 0.2, 0) in the world, stays inside
  // the volume.
  Body(body).SetUseGravity(false);
  auto& bodyLog = body.AddComponent<MomentLog>();
  GameObject& part = Make("Part", Vec3(0.5f, 0, 0), &body.Node());
  AddBox(part, Vec3(0.5f));
  auto& partLog = part.AddComponent<MomentLog>();
  Steps(3);
  EXPECT_EQ(bodyLog.seen, (std::vector<std::string>{"TE:Volume"}));
  EXPECT_EQ(partLog.seen, (std::vector<std::string>{"TE:Volume"}));
  // The body has no collider of its own. Moments name the owner of the touching collider, so the
  // volume hears "Part" and not "Body".
  EXPECT_EQ(volumeLog->seen, (std::vector<std::string>{"TE:Part"}));
}

TEST_F(Triggers, ATriggerCarriedByABodyFiresOnStaticGroundButNotOnItsOwnBody) {
  Floor();
  // x = 10 is clear of the volume but still over the floor, so the floor is the one foreign
  // collider in reach.
  GameObject& walker = Make("Walker", Vec3(10, 0, 0));
  auto& capsule = walker.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter(Vec3(0, 0.9f, 0));
  Rigidbody& rb = Body(walker);
  rb.SetKinematic(true);
  auto& walkerLog = walker.AddComponent<MomentLog>();
  GameObject& foot = Make("Foot", Vec3(0.1f, 0.05f, 0), &walker.Node());
  AddBox(foot, Vec3(0.1f, 0.2f, 0.1f), true);  // reaches into the ground and into the capsule
  auto& footLog = foot.AddComponent<MomentLog>();
  Steps(3);
  EXPECT_EQ(footLog.seen, (std::vector<std::string>{"TE:Floor"}));
  // The exact list also rules out a CE:Floor from the capsule, whose lowest point is at y = 0, and
  // a TE:Walker or TE:Foot from the overlap within the body.
  EXPECT_EQ(walkerLog.seen, (std::vector<std::string>{"TE:Floor"}));
  // Raised by 1, the foot's underside goes from y = -0.05 to 0.95 and is off the ground.
  walker.Node().SetPosition(Vec3(10, 1, 0));
  Steps(2);
  EXPECT_EQ(footLog.seen, (std::vector<std::string>{"TE:Floor", "TL:Floor"}));
}

TEST_F(Triggers, RestingInsideAVolumeEntersOnlyOnce) {
  GameObject& crate = Make("Crate", Vec3(0, 0, 0));
  AddBox(crate, Vec3(0.5f));
  Body(crate).SetUseGravity(false);
  Steps(200);
  EXPECT_EQ(volumeLog->seen, (std::vector<std::string>{"TE:Crate"}));
}

struct Leaving {
  // Also becomes the test's name through TestName, which turns all but letters and digits into
  // underscores. Names must be unique in a suite, so two rows must still differ after that.
  const char* how;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work only on
  // their arguments.
  void (*act)(Engine&, GameObject& ball, GameObject& volume);
  std::vector<std::string> heard;  // what the two objects hear after the act
};

class LeftWhenGone : public Triggers, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeftWhenGone, IsDeliveredOnceToWhoeverIsStillListening) {
  // Owned by the test and not by an object, so what a behaviour hears while it is being destroyed
  // can still be read afterwards. Its own `seen` would be gone with it.
  std::vector<std::string> journal;
  GameObject& ball = Ball("Ball", Vec3(0, 0, 0));
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  ball.GetComponent<MomentLog>()->journal = &journal;
  volumeLog->journal = &journal;
  Steps(2);
  // An assertion that stops the test, since without a touch on both sides there is nothing to
  // leave.
  ASSERT_EQ(journal, (std::vector<std::string>{"Volume<TE:Ball", "Ball<TE:Volume"}));
  journal.clear();
  GetParam().act(engine(), ball, *volume);
  // Several steps, so that a left moment repeated in a later step would show up as an extra entry.
  Steps(3);
  EXPECT_EQ(journal, GetParam().heard) << GetParam().how;
}

// The volume comes first, as it does for the entered moments. The journal is compared in order, so
// swapping the two would fail.
const std::vector<std::string> kBoth{"Volume<TL:Ball", "Ball<TL:Volume"};

// Switching an object off with SetActive(false) takes its own line out of the expected list.
// Disabling or destroying leaves both lines in.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeftWhenGone,
    ::testing::Values(
        Leaving{"collider disabled",
                [](Engine&, GameObject& b, GameObject&) { b.GetComponent<SphereCollider>()->SetEnabled(false); },
                kBoth},
        // An inactive object hears nothing.
        Leaving{"object deactivated", [](Engine&, GameObject& b, GameObject&) { b.SetActive(false); },
                {"Volume<TL:Ball"}},
        // A destroyed object's behaviours still hear it while it is taken down.
        Leaving{"object destroyed at the end of the frame",
                [](Engine& e, GameObject& b, GameObject&) { e.Destroy(b); }, kBoth},
        Leaving{"object destroyed at once", [](Engine& e, GameObject& b, GameObject&) { e.DestroyImmediate(b); },
                kBoth},
        Leaving{"collider destroyed at once",
                [](Engine& e, GameObject& b, GameObject&) { e.DestroyImmediate(*b.GetComponent<SphereCollider>()); },
                kBoth},
        // What is left is a static collider in a static volume, which never meet.
        Leaving{"body disabled",
                [](Engine&, GameObject& b, GameObject&) { b.GetComponent<Rigidbody>()->SetEnabled(false); }, kBoth},
        Leaving{"volume disabled",
                [](Engine&, GameObject&, GameObject& v) { v.GetComponent<BoxCollider>()->SetEnabled(false); }, kBoth},
        Leaving{"volume deactivated", [](Engine&, GameObject&, GameObject& v) { v.SetActive(false); },
                {"Ball<TL:Volume"}},
        Leaving{"volume destroyed", [](Engine& e, GameObject&, GameObject& v) { e.DestroyImmediate(v); }, kBoth}),
    [](const auto& info) { return physics_test::TestName(info.param.how); });

TEST_F(Triggers, ReenablingACollidersThatIsStillInsideEntersAgain) {
  GameObject& ball = Ball("Ball", Vec3(0, 0, 0));
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  auto* sphere = ball.GetComponent<SphereCollider>();
  // The ball does not move, so the switch alone ends and restarts the touch. The second TE shows
  // that an ended pair is not remembered as already entered.
  sphere->SetEnabled(false);
  Steps(2);
  sphere->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(volumeLog->seen, (std::vector<std::string>{"TE:Ball", "TL:Ball", "TE:Ball"}));
}

// Destroys whatever enters, from inside the entered moment.
class Shredder : public Behaviour {
 public:
  // The entered object is gone when this returns, while moments are still being delivered, so
  // `other` must not be used after the call.
  void OnTriggerEntered(Collider& other) override { DestroyImmediate(other.Owner()); }
};

TEST_F(Triggers, AMomentThatDestroysWhatEnteredLeavesTheRestOfTheStepIntact) {
  volume->AddComponent<Shredder>();
  Ball("B1", Vec3(0, 0, 0)).GetComponent<Rigidbody>()->SetUseGravity(false);
  Ball("B2", Vec3(0.5f, 0, 0)).GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(3);
  // Both balls are inside from the first step. Counting leaves open which of them is reported
  // first.
  EXPECT_EQ(volumeLog->Count("TE:B1"), 1);
  EXPECT_EQ(volumeLog->Count("TL:B1"), 1);
  EXPECT_EQ(volumeLog->Count("TE:B2"), 1);
  EXPECT_EQ(volumeLog->Count("TL:B2"), 1);
  EXPECT_FALSE(t.log().Contains("failed", LogLevel::Error));
}

TEST_F(PhysicsScene, ACollisionIsEnteredOnceWhenContactBeginsAndLeftWhenItEnds) {
  GameObject& floor = Floor();
  auto& floorLog = floor.AddComponent<MomentLog>();
  // The crate's underside starts at y = 1, so it falls one unit before contact and then rests for
  // the remaining steps.
  GameObject& crate = Make("Crate", Vec3(0, 1.5f, 0));
  AddBox(crate);
  Rigidbody& rb = Body(crate);
  auto& crateLog = crate.AddComponent<MomentLog>();
  Steps(150);
  EXPECT_EQ(floorLog.seen, (std::vector<std::string>{"CE:Crate"}));
  EXPECT_EQ(crateLog.seen, (std::vector<std::string>{"CE:Floor"}));
  ASSERT_EQ(crateLog.collisions.size(), 1u);
  const Collision& c = crateLog.collisions[0];
  EXPECT_EQ(c.collider, floor.GetComponent<BoxCollider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.gameObject, &floor);
  // Without this, an empty contact list would let the loop below pass with nothing checked.
  ASSERT_GT(c.contactCount, 0);
  for (const ContactPoint& p : c.Contacts()) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
    EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
    EXPECT_EQ(p.thisCollider, crate.GetComponent<BoxCollider>());
  }
  // Falling one unit gives about 4.4 units per second; the floor saw the crate come down.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.0f), 0.3f);
  // The velocity is the other object's minus the listener's: the crate gets 0 - (-4.43) = 4.43 and
  // the floor gets -4.43 - 0 = -4.43.
  EXPECT_NEAR(floorLog.collisions.at(0).relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.0f), 0.3f);
  EXPECT_EQ(floorLog.collisions.at(0).rigidbody, &rb);
  rb.SetVelocity(Vec3(0, 5, 0));
  Steps(5);
  EXPECT_EQ(crateLog.seen, (std::vector<std::string>{"CE:Floor", "CL:Floor"}));
  EXPECT_EQ(floorLog.seen, (std::vector<std::string>{"CE:Crate", "CL:Crate"}));
}

TEST_F(PhysicsScene, IgnoredLayerPairsPassThroughEachOther) {
  GameObject& floor = Floor();
  floor.SetLayer(4);
  GameObject& ghost = Make("Ghost", Vec3(0, 1, 0));
  ghost.SetLayer(8);
  AddBox(ghost);
  Body(ghost);
  GameObject& crate = Make("Crate", Vec3(3, 1, 0));
  AddBox(crate);
  Body(crate);
  world().IgnoreLayerCollision(4, 8);
  // Set as (4, 8) and read as (8, 4), because the order of the pair must not matter.
  EXPECT_TRUE(world().GetIgnoreLayerCollision(8, 4));
  EXPECT_FALSE(world().GetIgnoreLayerCollision(0, 4));
  Steps(50);
  EXPECT_LT(ghost.Node().Position().y, -2.0f);
  // The crate is the control: it lands on the same floor and rests with its centre half its height
  // above it.
  EXPECT_NEAR(crate.Node().Position().y, 0.5f, 0.02f);
}

}  // namespace
