// Ray casts, sphere casts and overlaps: masks, triggers, hit data, edge cases.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "PhysicsFixture.h"

using namespace platform;
using physics_test::PhysicsScene;

namespace {

// A wall at z = 5 (front face at 4.5) on layer "Water", a trigger at z = 2 and
// a ground box on "Default" below the origin.
struct Queries : PhysicsScene {
  // Plain pointers to what Make returns, set anew by SetUp for each test. One is dead once its
  // object has been destroyed, so a test must not follow it after that.
  GameObject* wall = nullptr;
  GameObject* trigger = nullptr;
  GameObject* ground = nullptr;
  // The expected numbers below follow from this layout. The trigger is 1 deep, so its front face
  // is at z = 1.5; the ground is 1 high around y = -2, so its top is at y = -1.5. Moving or
  // resizing anything here changes those distances.
  void SetUp() override {
    wall = &Make("Wall", Vec3(0, 0, 5));
    wall->SetLayer(4);
    AddBox(*wall);
    trigger = &Make("Volume", Vec3(0, 0, 2));
    AddBox(*trigger, Vec3(1), true);
    ground = &Make("Ground", Vec3(0, -2, 0));
    AddBox(*ground, Vec3(10, 1, 10));
  }
};

// One ray from the origin and what it should find. For a row that expects no hit, expectedDistance
// is not looked at.
struct RayCase {
  const char* what;
  Vec3 direction;
  float distance;
  std::uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  // object hit, or "" for none
  float expectedDistance;
};

class RayTable : public Queries, public ::testing::WithParamInterface<RayCase> {};

// Runs each row through both Raycast overloads, with and without hit data, and wants the same
// answer from them, so a filter applied in just one of them shows up.
TEST_P(RayTable, HitsWhatTheMaskAndTriggerChoiceAllow) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found = Physics::Raycast(Vec3(0), c.direction, c.distance, LayerMask(c.mask), hit, c.triggers);
  EXPECT_EQ(found, c.expected[0] != 0) << c.what;
  EXPECT_EQ(Physics::Raycast(Vec3(0), c.direction, c.distance, LayerMask(c.mask), c.triggers), found) << c.what;
  // The hit is compared only where one was both expected and found. A row where the two disagree
  // has already failed above, and its hit data would add nothing.
  if (!found || !c.expected[0]) return;
  // An ASSERT, because the next line follows the pointer.
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->Owner().Name(), c.expected) << c.what;
  EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f) << c.what;
}

// Layer n is bit n of a mask, so this has to agree with the SetLayer(4) in SetUp.
constexpr std::uint32_t kWater = 1u << 4;
constexpr std::uint32_t kDefault = 1u << 0;

// The lengths 4.4 and 4.6 bracket the wall's face at 4.5. The direction (0, 0, 3) still gives 4.5,
// not 1.5, so distances are in world units whatever the direction's length. The zero and negative
// rows ask for triggers too and, where they have a direction, point at the ground 1.5 below, so a
// miss comes from the degenerate input and not from an empty path.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTable,
    ::testing::Values(
        RayCase{"the trigger is passed through", {0, 0, 1}, 100, 0xFFFFFFFFu, QueryTriggers::Ignore, "Wall", 4.5f},
        RayCase{"the trigger is hit when asked", {0, 0, 1}, 100, 0xFFFFFFFFu, QueryTriggers::Collide, "Volume", 1.5f},
        RayCase{"a mask without the wall's layer", {0, 0, 1}, 100, kDefault, QueryTriggers::Ignore, "", 0},
        RayCase{"a mask of the wall's layer only", {0, 0, 3}, 100, kWater, QueryTriggers::Ignore, "Wall", 4.5f},
        RayCase{"too short to reach", {0, 0, 1}, 4.4f, 0xFFFFFFFFu, QueryTriggers::Ignore, "", 0},
        RayCase{"just long enough", {0, 0, 1}, 4.6f, 0xFFFFFFFFu, QueryTriggers::Ignore, "Wall", 4.5f},
        RayCase{"infinitely long", {0, 0, 1}, kInfinity, 0xFFFFFFFFu, QueryTriggers::Ignore, "Wall", 4.5f},
        RayCase{"down onto the ground", {0, -1, 0}, 10, 0xFFFFFFFFu, QueryTriggers::Ignore, "Ground", 1.5f},
        RayCase{"a zero direction", {0, 0, 0}, 100, 0xFFFFFFFFu, QueryTriggers::Collide, "", 0},
        RayCase{"a zero distance", {0, -1, 0}, 0, 0xFFFFFFFFu, QueryTriggers::Collide, "", 0},
        RayCase{"a negative distance", {0, -1, 0}, -5, 0xFFFFFFFFu, QueryTriggers::Collide, "", 0},
        RayCase{"up into nothing", {0, 1, 0}, kInfinity, 0xFFFFFFFFu, QueryTriggers::Collide, "", 0}),
    [](const auto& info) { return physics_test::TestName(info.param.what); });

// The length comes last and has a default, so that only rows which must stop before the other
// shape need to give one.
struct RoundCase {
  const char* what;
  Vec3 origin;
  Vec3 direction;
  float expectedDistance;  // < 0: no hit
  float maxDistance = 100;
};

// A sphere of radius 0.5 on a node scaled by 2 at z = 10, and a capsule 3 long
// along x with radius 0.5 at z = 20.
class RoundShapes : public PhysicsScene, public ::testing::WithParamInterface<RoundCase> {
 protected:
  // The sphere's radius in the world is 0.5 * 2 = 1, so it reaches from z = 9 to 11. The capsule's
  // height includes its round ends: it spans x = -1.5 to 1.5, with the cap centres at x = -1 and
  // 1.
  void SetUp() override {
    GameObject& ball = Make("Ball", Vec3(0, 0, 10));
    ball.Node().SetLocalScale(Vec3(2));
    ball.AddComponent<SphereCollider>();
    GameObject& pipe = Make("Pipe", Vec3(0, 0, 20));
    auto& c = pipe.AddComponent<CapsuleCollider>();
    c.SetDirection(0);
    c.SetHeight(3);
  }
};

// The tolerance of 1e-4 is tight enough to tell a true round surface from one built of flat
// facets.
TEST_P(RoundShapes, AreHitExactlyOnTheirSurface) {
  RaycastHit hit;
  const bool found = Physics::Raycast(GetParam().origin, GetParam().direction, GetParam().maxDistance, kAllLayers, hit);
  // Stops the row on a mismatch, since a hit that was not expected has no distance to compare
  // with.
  ASSERT_EQ(found, GetParam().expectedDistance >= 0) << GetParam().what;
  if (!found) return;
  EXPECT_NEAR(hit.distance, GetParam().expectedDistance, 1e-4f) << GetParam().what;
  EXPECT_NEAR(Magnitude(hit.normal), 1.0f, 1e-5f);
  // The normal has to face back towards the ray's origin; a unit normal pointing into the shape
  // would pass the length check above.
  EXPECT_LT(glm::dot(hit.normal, GetParam().direction), 0.0f);
}

// Off centre by 0.6 the unit sphere's surface is sqrt(1 - 0.36) = 0.8 before its centre, so 10 -
// 0.8 = 9.2. At x = 1.2 the ray is 0.2 past the cap's centre, and sqrt(0.25 - 0.04) = sqrt(0.21)
// is taken from 5. The two sphere misses are cut to 12 and 5 because a ray of length 100 would go
// on to the capsule, whose face is at z = 19.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundShapes,
    ::testing::Values(RoundCase{"sphere, through its centre", {0, 0, 0}, {0, 0, 1}, 9.0f},
                      RoundCase{"sphere, off centre", {0.6f, 0, 0}, {0, 0, 1}, 9.2f},
                      RoundCase{"sphere, just beside it", {1.01f, 0, 0}, {0, 0, 1}, -1, 12},
                      RoundCase{"sphere, from inside", {0, 0, 10}, {0, 0, 1}, -1, 5},
                      RoundCase{"capsule, its side", {0.3f, 0, 15}, {0, 0, 1}, 4.5f},
                      RoundCase{"capsule, a rounded end", {1.2f, 0, 15}, {0, 0, 1}, 5.0f - std::sqrt(0.21f)},
                      RoundCase{"capsule, along its axis", {-10, 0, 20}, {1, 0, 0}, 8.5f},
                      RoundCase{"capsule, past its end", {1.6f, 0, 15}, {0, 0, 1}, -1}),
    [](const auto& info) { return physics_test::TestName(info.param.what); });

// The collider sits on a child of the body's node, so collider, body and node can be told apart.
// The part is at (3, 1, 0) in the world, which puts the face the ray meets at x = 2.5.
TEST_F(Queries, AHitTellsThePointNormalDistanceColliderBodyAndNode) {
  GameObject& crate = Make("Crate", Vec3(3, 0, 0));
  GameObject& part = Make("Part", Vec3(0, 1, 0), &crate.Node());
  AddBox(part);
  Rigidbody& rb = Body(crate);
  rb.SetUseGravity(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), 10, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit.collider, part.GetComponent<BoxCollider>());
  // The body is found on the parent, although the collider's own object has none.
  EXPECT_EQ(hit.rigidbody, &rb);
  // The node is the one that carries the collider, not the body's.
  EXPECT_EQ(hit.node, &part.Node());
}

// Both rays start at the centre of a box. The first has nothing behind the wall to find; the
// second leaves the trigger it starts in and goes on to the wall, so the starting collider is
// skipped without ending the search.
TEST_F(Queries, ARayStartingInsideAColliderDoesNotHitIt) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 5), Vec3(0, 0, 1), 100, kAllLayers, hit));
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 2), Vec3(0, 0, 1), 100, kAllLayers, hit, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->Owner().Name(), "Wall");
}

// The layer is changed right before the ray, with no step or sync between, and the two masks
// differ in whether they hold that layer.
TEST_F(Queries, TheDefaultMaskSkipsTheIgnoreRaycastLayer) {
  wall->SetLayer(kIgnoreRaycastLayer);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, kDefaultRaycastLayers, hit));
  EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, kAllLayers, hit));
}

// Checks that a node's rotation, scale and position and the collider's own centre all reach the
// shape together.
TEST_F(Queries, RotatedScaledAndMovedCollidersAreHitWhereTheyAre) {
  GameObject& slab = Make("Slab", Vec3(-6, 0, 0));
  slab.Node().SetRotation(Euler(0, 45, 0));
  slab.Node().SetLocalScale(Vec3(2, 1, 1));
  AddBox(slab).SetCenter(Vec3(0, 0.5f, 0));
  RaycastHit hit;
  // The slab's long axis points along (1, 0, -1); its centre is raised by 0.5.
  // A ray along z through the centre meets the face half a unit from it along
  // the slab's short axis (1, 0, 1), that is at z = -0.5 / cos 45.
  ASSERT_TRUE(Physics::Raycast(Vec3(-6, 0.5f, -10), Vec3(0, 0, 1), 20, kAllLayers, hit));
  EXPECT_NEAR(hit.point.z, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);
  // The slab is 1 high around y = 0.5, so its top is at y = 1 and a ray at 1.1 passes over it.
  EXPECT_FALSE(Physics::Raycast(Vec3(-6, 1.1f, -10), Vec3(0, 0, 1), 20, kAllLayers, hit));
  // A node moved by hand is seen once placements are pushed.
  slab.Node().SetPosition(Vec3(-6, 10, 0));
  // No step runs in this test, so this call is what carries the new position to the colliders. The
  // rays after it check that the old place is empty and the new one, 10 higher, is filled.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Vec3(-6, 0.5f, -10), Vec3(0, 0, 1), 20, kAllLayers, hit));
  EXPECT_TRUE(Physics::Raycast(Vec3(-6, 10.5f, -10), Vec3(0, 0, 1), 20, kAllLayers, hit));
}

// The list starts with five entries to show that it is cut to the hits found and that stale
// entries do not survive. A box counts once, though the ray both enters and leaves it.
TEST_F(Queries, RaycastAllListsEachColliderOnceNearestFirst) {
  std::vector<RaycastHit> hits(5);
  EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, -10), Vec3(0, 0, 1), 100, kAllLayers, hits, QueryTriggers::Collide), 2);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->Owner().Name(), "Volume");
  EXPECT_EQ(hits[1].collider->Owner().Name(), "Wall");
  // From z = -10 to the wall's face at 4.5.
  EXPECT_NEAR(hits[1].distance, 14.5f, 1e-3f);
  // Without the last argument the trigger is left out, so only the wall remains.
  EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, -10), Vec3(0, 0, 1), 100, kAllLayers, hits), 1);
  // A ray without a direction finds nothing, and still empties the list filled by the call before.
  EXPECT_EQ(Physics::RaycastAll(Vec3(0), Vec3(0), 100, kAllLayers, hits), 0);
  EXPECT_TRUE(hits.empty());
}

// The reported distance is how far the sphere's centre travels, while the point is where the
// surfaces meet. With radius 0.5 and the face at 4.5 the centre stops at 4.0 and the point lies at
// 4.5.
TEST_F(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 0.4f, 0), 0.5f, Vec3(0, 0, 1), 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
  EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
  // A sphere passing beside the wall (it is 1 wide) finds nothing; one grazing it does.
  EXPECT_FALSE(Physics::SphereCast(Vec3(1.1f, 0, 0), 0.5f, Vec3(0, 0, 1), 100, kAllLayers, hit));
  // Grazing the wall's vertical edge at x = 0.5, z = 4.5: the sphere stops 0.3 short of it along z.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0.9f, 0, 0), 0.5f, Vec3(0, 0, 1), 100, kAllLayers, hit));
  // The centre passes the edge 0.4 to the side, so contact comes sqrt(0.25 - 0.16) = 0.3 before
  // it: 4.5 - 0.3 = 4.2. The normal runs from the edge to the centre, which gives x = 0.4 / 0.5 =
  // 0.8.
  EXPECT_NEAR(hit.distance, 4.2f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, 0.8f, 1e-4f);
  // Down onto the ground, and onto a sphere on the way.
  ASSERT_TRUE(Physics::SphereCast(Vec3(3, 0, 0), 0.25f, Vec3(0, -1, 0), 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Ground");
  // The ground's top is 1.5 below the start, less the radius 0.25.
  EXPECT_NEAR(hit.distance, 1.25f, 1e-4f);
  GameObject& ball = Make("Ball", Vec3(3, -1, 0));
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  ASSERT_TRUE(Physics::SphereCast(Vec3(3, 0, 0), 0.25f, Vec3(0, -1, 0), 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Ball");
  // The centres end up 0.25 + 0.25 apart, so the cast stops at y = -0.5 and touches the top of the
  // ball at y = -0.75.
  EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
  EXPECT_NEAR(hit.point.y, -0.75f, 1e-4f);
  // A sphere starting inside a collider does not see it.
  EXPECT_FALSE(Physics::SphereCast(Vec3(3, -1, 0), 0.1f, Vec3(0, 0, 1), 2, kAllLayers, hit));
  // As for rays, a cast without a direction is a miss.
  EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0), 100, kAllLayers, hit));
}

// The sphere of radius 0.6 lies around the trigger's centre, far from wall and ground, so the two
// calls differ only by the trigger choice.
TEST_F(Queries, OverlapsFindTheCollidersTheSphereTouches) {
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 2), 0.6f, kAllLayers, found), 0);  // only the trigger is there
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 2), 0.6f, kAllLayers, found, QueryTriggers::Collide), 1);
  EXPECT_EQ(found.at(0), trigger->GetComponent<BoxCollider>());
  // This sphere reaches two colliders: the ground's top is 0.3 below its centre, and the wall's
  // lower front edge at y = -0.5, z = 4.5 is sqrt(0.49 + 0.09), about 0.76, away.
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, -1.2f, 4.2f), 1.0f, kAllLayers, found), 2);
  // A sphere at 4.2 reaches z = 4.7, past the face at 4.5. The same sphere with the other mask
  // finds nothing, and one at 3.9 ends at 4.4, short of the wall.
  EXPECT_TRUE(Physics::CheckSphere(Vec3(0, 0, 4.2f), 0.5f, LayerMask(kWater)));
  EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 0, 4.2f), 0.5f, LayerMask(kDefault)));
  EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 0, 3.9f), 0.5f, kAllLayers));
}

// No step or sync runs between a change and the query after it, so each change has to reach the
// physics world by itself.
TEST_F(Queries, DisabledAndDestroyedCollidersAreGoneFromQueriesAtOnce) {
  RaycastHit hit;
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, kAllLayers, hit));
  wall->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, kAllLayers, hit));
  // From here on the wall pointer must not be used.
  engine().DestroyImmediate(*wall);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, kAllLayers, hit));
}

// Runs on the bare scene, so that the wall, trigger and ground of Queries are not in the way. The
// three objects stand 20 apart along x and each ray meets just one of them.
TEST_F(PhysicsScene, MeshCollidersOfPrimitivesAndOfContentTrianglesAreHit) {
  t.Load(R"({ "scene": "Meshes", "objects": [
    { "name": "Plane", "position": [0, 1, 0], "components": [
      { "type": "MeshCollider", "fields": { "primitive": "Plane" } } ] },
    { "name": "Ramp", "position": [20, 0, 0], "components": [
      { "type": "MeshCollider", "fields": { "vertices": [[0,0,0],[0,0,4],[4,4,0],[4,4,4]], "indices": [0,1,2, 2,1,3] } } ] },
    { "name": "Hull", "position": [-20, 0, 0], "components": [
      { "type": "MeshCollider", "fields": { "primitive": "Cylinder", "convex": true } } ] } ] })");
  RaycastHit hit;
  // The plane reaches 5 to each side: a ray at 4.9 hits close to its corner, and the one at 5.1
  // further down misses.
  ASSERT_TRUE(Physics::Raycast(Vec3(4.9f, 5, 4.9f), Vec3(0, -1, 0), 10, kAllLayers, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "Plane");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // From below the plane is hit too, with the normal facing the ray.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, -0.5f, 0), Vec3(0, 1, 0), 10, kAllLayers, hit));
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(Vec3(5.1f, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, hit));
  ASSERT_TRUE(Physics::Raycast(Vec3(22, 10, 2), Vec3(0, -1, 0), 20, kAllLayers, hit));
  // The ramp rises as fast as it runs, so at x = 22, which is 2 from its foot, the surface is at y
  // = 2. The ray passes through the edge shared by the two triangles and must not slip between
  // them.
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vec3(-20, 5, 0), Vec3(0, -1, 0), 20, kAllLayers, hit));
  // The cylinder is 2 high around its node, so its top is at y = 1.
  EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);
}

// Uses values that are meant to stand apart from one another, so that a field read into the wrong
// place is noticed.
TEST_F(PhysicsScene, ContentSetsEveryColliderField) {
  t.Load(R"({ "scene": "Colliders", "objects": [
    { "name": "Box", "components": [ { "type": "BoxCollider", "fields": {
        "center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true,
        "material": { "friction": 0.1, "bounciness": 0.5, "frictionCombine": "Minimum", "bounceCombine": "Maximum" } } } ] },
    { "name": "Sphere", "components": [ { "type": "SphereCollider", "fields": { "center": [1, 0, 0], "radius": 2 } } ] },
    { "name": "Capsule", "components": [ { "type": "CapsuleCollider", "fields": {
        "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8, "direction": 2 } } ] },
    { "name": "Mesh", "components": [ { "type": "MeshCollider", "fields": { "primitive": "Quad", "convex": true } } ] } ] })");
  const auto* box = t.Object("Box").GetComponent<BoxCollider>();
  EXPECT_EQ(box->Center(), Vec3(0, 1, 0));
  EXPECT_EQ(box->Size(), Vec3(2, 3, 4));
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Material().friction, 0.1f);
  EXPECT_EQ(box->Material().bounciness, 0.5f);
  EXPECT_EQ(box->Material().frictionCombine, MaterialCombine::Minimum);
  EXPECT_EQ(box->Material().bounceCombine, MaterialCombine::Maximum);
  const auto* sphere = t.Object("Sphere").GetComponent<SphereCollider>();
  EXPECT_EQ(sphere->Center(), Vec3(1, 0, 0));
  EXPECT_EQ(sphere->Radius(), 2.0f);
  const auto* capsule = t.Object("Capsule").GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->Radius(), 0.3f);
  EXPECT_EQ(capsule->Height(), 1.8f);
  EXPECT_EQ(capsule->Direction(), 2);
  const auto* mesh = t.Object("Mesh").GetComponent<MeshCollider>();
  EXPECT_TRUE(mesh->Convex());
  // A primitive named in content gives the same mesh as asking for it in code.
  EXPECT_EQ(mesh->SharedMesh(), PrimitiveMesh(PrimitiveType::Quad));
  EXPECT_EQ(world().ColliderCount(), 4u);
  // A reference to the base type finds any collider.
  RaycastHit hit;
  // The ray runs down along x = 1 to the sphere, whose top is at y = 2. The box's side face lies
  // at x = 1 too, but the box is a trigger and is left out by default.
  EXPECT_TRUE(Physics::Raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, hit));
  EXPECT_EQ(hit.collider, sphere);
}

// Builds its own engine instead of using the fixture, because the settings file has to exist
// before the engine starts. The directory is declared first and so outlives the engine that reads
// from it.
TEST(PhysicsSettings, IgnoredLayerPairsComeFromTheSettingsFile) {
  testing_support::TempDir dir;
  {
    // The inner block closes the stream, which puts the text on disk before the engine is created.
    std::ofstream f(dir.Path() + "/settings.json");
    f << R"({ "values": { "PhysicsIgnoreLayerCollisions": "Water:UI ; Default:Default; Nowhere:Water" } })";
  }
  testing_support::EngineOptions options;
  options.contentDir = dir.Path();
  testing_support::TestEngine t(options);
  PhysicsWorld& world = t.engine().GetService<PhysicsWorld>();
  // One entry sets the pair in both orders, and a layer may be paired with itself. Spaces around
  // the semicolons do not matter.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(4, 5));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(5, 4));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(0, 0));
  // Both layers appear in the list, but not together, so they still collide.
  EXPECT_FALSE(world.GetIgnoreLayerCollision(0, 4));
  // An entry with an unknown layer name is reported and skipped; the pairs before it stay in
  // force.
  EXPECT_TRUE(t.log().Contains("PhysicsIgnoreLayerCollisions: \"Nowhere:Water\" is not a pair of layer names",
                               LogLevel::Warning));
}

TEST_F(PhysicsScene, LayerMasksAreReadFromNumbersAndLayerNames) {
  // The smallest context a codec can be called with. Its object lookup fails on purpose, as
  // nothing in a mask refers to an object.
  struct Context : LoadContext {
    Context() : LoadContext(testing_support::FullRegistry(), "masks.json") {}
    GameObject* FindPath(std::string_view, std::string& error) override {
      error = "none";
      return nullptr;
    }
  } ctx;
  LayerMask m;
  Codec<LayerMask>::Read(m, Json::parse(R"(["Default", "Water"])"), ctx, "/m");
  EXPECT_EQ(m.value, (1u << 0) | (1u << 4));
  // All 32 bits set, as -1 is in two's complement. The same variable is used throughout, so each
  // read must replace the mask and not add to it.
  Codec<LayerMask>::Read(m, Json(-1), ctx, "/m");
  EXPECT_EQ(m.value, 0xFFFFFFFFu);
  // 256 is 1 << 8, so a number is taken as the mask itself and not as the index of a layer.
  Codec<LayerMask>::Read(m, Json(256), ctx, "/m");
  EXPECT_TRUE(m.Contains(8));
  EXPECT_FALSE(m.Contains(0));
  EXPECT_THROW(Codec<LayerMask>::Read(m, Json::parse(R"(["Watr"])"), ctx, "/m"), ContentError);
  // Bit 33 does not fit into 32 bits. Cutting it off would quietly give an empty mask, so it is an
  // error.
  EXPECT_THROW(Codec<LayerMask>::Read(m, Json(1ll << 33), ctx, "/m"), ContentError);
  // Asked from code, an unknown name adds no bit and raises no error, unlike one read from
  // content.
  EXPECT_EQ(LayerMask::GetMask({"Water", "UI", "No Such Layer"}).value, (1u << 4) | (1u << 5));
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  // A caller has to check for -1 before shifting by the result.
  EXPECT_EQ(LayerMask::NameToLayer("No Such Layer"), -1);
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
}

}  // namespace

namespace {

// A probe's worth of rays at a time gives, ray for ray, what one ray at a time
// gives: over a floor with a box, a sphere, a capsule, a trigger, a compound
// body's two parts and a collider on a layer the mask leaves out.
TEST_F(Queries, RaycastManyAnswersEachRayAsRaycastDoes) {
  Make("Ball", Vec3(1, -1, 1)).AddComponent<SphereCollider>().SetRadius(0.6f);
  auto& pole = Make("Pole", Vec3(-1, -1, -1)).AddComponent<CapsuleCollider>();
  pole.SetRadius(0.3f);
  pole.SetHeight(1.5f);
  // The two boxes belong to one body but are separate colliders, so a ray has to report the right
  // part. The upper one ends up at (1.5, -0.6, -0.9) in the world.
  GameObject& crate = Make("Crate", Vec3(1.5f, -1.2f, -1.5f));
  AddBox(Make("Near", Vec3(0, 0, 0), &crate.Node()), Vec3(0.5f));
  AddBox(Make("Far", Vec3(0, 0.6f, 0.6f), &crate.Node()), Vec3(0.5f));
  Body(crate).SetUseGravity(false);
  wall->Node().SetPosition(Vec3(-1.5f, -1.2f, 1.5f));  // on "Water", left out below
  // The wall was moved by hand and no step follows, so its new place has to be pushed before the
  // rays.
  Physics::SyncTransforms();

  // Off the faces' planes: a ray that grazes an edge exactly may go either way.
  std::vector<Vec3> origins;
  // A grid of 100 rays from -2.37 to 2.13 in x and z, well within the ground's 5 to each side.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      origins.emplace_back(-2.37f + 0.5f * static_cast<float>(i), 0.5f, -2.37f + 0.5f * static_cast<float>(j));
  struct Case {
    float length;
    LayerMask mask;
    QueryTriggers triggers;
  };
  // The cases vary one thing at a time: triggers, a mask without the wall's layer, a length that
  // ends at y = -0.7 above the ground, and a length of zero, where both ways must find nothing.
  for (const Case k : {Case{3, kAllLayers, QueryTriggers::Ignore}, Case{3, kAllLayers, QueryTriggers::Collide},
                       Case{3, LayerMask(~(1u << 4)), QueryTriggers::Ignore}, Case{1.2f, kAllLayers, QueryTriggers::Ignore},
                       Case{0, kAllLayers, QueryTriggers::Ignore}}) {
    SCOPED_TRACE(k.length);
    std::vector<RaycastHit> hits(origins.size());
    // A plain array, because std::vector<bool> packs its bits and cannot be seen through a span of
    // bool. It starts uninitialised, so RaycastMany has to write an answer for misses as well.
    std::unique_ptr<bool[]> found(new bool[origins.size()]);
    // The direction is twice as long as the one given to Raycast below, yet the answers must
    // agree: its length may change neither the reach nor the distances.
    const int count = Physics::RaycastMany(origins, Vec3(0, -2, 0), k.length, k.mask, hits,
                                           std::span(found.get(), origins.size()), k.triggers);
    int expected = 0, misses = 0;
    for (std::size_t i = 0; i < origins.size(); ++i) {
      RaycastHit one;
      const bool hit = Physics::Raycast(origins[i], Vec3(0, -1, 0), k.length, k.mask, one, k.triggers);
      expected += hit ? 1 : 0;
      misses += hit ? 0 : 1;
      ASSERT_EQ(found[i], hit) << "ray " << i;
      // After a miss the entry in hits is not compared; only the flag in found counts.
      if (!hit) continue;
      EXPECT_EQ(hits[i].collider, one.collider) << "ray " << i;
      // Compared exactly and not within a tolerance: both ways must arrive at the same floats.
      EXPECT_EQ(hits[i].distance, one.distance) << "ray " << i;
      EXPECT_EQ(hits[i].point, one.point) << "ray " << i;
      EXPECT_EQ(hits[i].normal, one.normal) << "ray " << i;
    }
    EXPECT_EQ(count, expected);
    // Guards against a run in which both ways agree because they find nothing. From y = 0.5 a
    // length of 3 reaches y = -2.5, below the ground's top at -1.5.
    if (k.length == 3) {
      EXPECT_EQ(misses, 0) << "the floor is under every ray";
    }
  }
}

}  // namespace
