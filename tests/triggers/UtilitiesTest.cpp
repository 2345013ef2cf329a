// The one-operation utilities: aligning a node, an object that removes itself,
// and the scene-maintenance operations that add and strip colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "triggers/Align.h"
#include "triggers/GenerateColliders.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::TestEngine;
using Texts = std::vector<std::string>;

namespace {

TEST(Align, TheNodeTakesTheWorldPlacementOfTheOtherAndNullLeavesItAlone) {
  TestEngine t;
  // The parent is shifted and scaled by 2, so copying the mark's local values would put the thing
  // elsewhere. The mark's world position is (1, 2, 3) plus (0, 0, 2) turned by 45 degrees, about
  // (2.41, 2, 4.41).
  t.Load(R"({ "scene": "Align", "objects": [
    { "name": "Rig", "position": [1, 2, 3], "rotation": [0, 45, 0], "children": [
        { "name": "Mark", "position": [0, 0, 2], "rotation": [10, 0, 0] } ] },
    { "name": "Parent", "position": [-4, 0, 0], "scale": [2, 2, 2], "children": [
        { "name": "Thing", "components": [ { "type": "Align" } ] } ] },
    { "name": "Go", "components": [ { "type": "Button", "fields": { "onClick": [
        { "target": "@/Parent/Thing#Align", "call": "AlignTransform", "arg": "@/Rig/Mark" } ] } } ] },
    { "name": "Nothing", "components": [ { "type": "Button", "fields": { "onClick": [
        { "target": "@/Parent/Thing#Align", "call": "AlignTransform", "arg": null } ] } } ] } ] })");
  t.Object("Go").GetComponent<Button>()->onClick.Invoke();
  const Transform& mark = t.Object("Rig/Mark").Node();
  const Transform& thing = t.Object("Parent/Thing").Node();
  EXPECT_NEAR(glm::length(thing.Position() - mark.Position()), 0, 1e-5f);
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(thing.Rotation(), mark.Rotation())), 1, 1e-5f);
  const Vec3 before = thing.Position();
  t.Object("Nothing").GetComponent<Button>()->onClick.Invoke();
  // Compared exactly: a null argument must leave the node unwritten, and the check after it makes
  // sure that no error is logged either.
  EXPECT_EQ(thing.Position(), before);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

TEST(Destroy, AnObjectCarryingItIsGoneAfterItsFirstFrameWithItsChildren) {
  TestEngine t;
  t.Load(R"({ "scene": "Helpers", "objects": [
    { "name": "Helper", "components": [ { "type": "Destroy" } ], "children": [ { "name": "Gizmo" } ] },
    { "name": "Later", "active": false, "components": [ { "type": "Destroy" } ] } ] })");
  // A Ref turns false once its object is destroyed, which is what the checks below read. A plain
  // reference would dangle by then.
  Ref<GameObject> helper = &t.Object("Helper");
  Ref<GameObject> later = &t.Object("Later");
  t.Frames(1);
  EXPECT_FALSE(helper);
  EXPECT_TRUE(later);  // not yet created: it goes when first activated
  // Being activated is what starts the component's life, so the object goes in the next frame just
  // as the helper did in its first.
  later->SetActive(true);
  t.Frames(1);
  EXPECT_FALSE(later);
}

// A tree of drawn meshes: one already has a collider, one sits under an
// inactive object, one has two colliders for the removal.
const char* kTree = R"({ "scene": "Maintenance", "objects": [
  { "name": "Level", "components": [ { "type": "GenerateColliders" } ], "children": [
      { "name": "Wall", "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                                        { "type": "MeshRenderer" } ] },
      { "name": "Rock", "position": [5, 0, 0], "components": [ { "type": "MeshFilter", "fields": { "primitive": "Sphere" } },
                                        { "type": "MeshRenderer" }, { "type": "SphereCollider" } ] },
      { "name": "Props", "children": [
          { "name": "Crate", "position": [-5, 0, 0], "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                                             { "type": "MeshRenderer" },
                                             { "type": "BoxCollider" }, { "type": "SphereCollider" } ] } ] },
      { "name": "Stored", "active": false, "children": [
          { "name": "Barrel", "position": [0, 0, 5], "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cylinder" } },
                                              { "type": "MeshRenderer" }, { "type": "BoxCollider" } ] } ] } ] },
  { "name": "Outside", "position": [0, 0, -5], "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                                       { "type": "MeshRenderer" } ] } ] })";

// T may be a base class: counting Collider takes in box, sphere and mesh colliders alike.
template <class T>
std::size_t CountOn(TestEngine& t, const std::string& path) {
  std::vector<T*> found;
  t.Object(path).GetComponents(found);
  return found.size();
}

TEST(GenerateColliders, GivesEachActiveDrawnMeshWithoutAColliderAMeshColliderAndLeaves) {
  TestEngine t;
  t.Load(kTree);
  t.Object("Level").GetComponent<triggers::GenerateColliders>()->GanerateColliders();
  auto* wall = t.Object("Level/Wall").GetComponent<MeshCollider>();
  // Stops the test if no collider was added, since the next check dereferences it.
  ASSERT_NE(wall, nullptr);
  // The collider has to use the very mesh the filter holds, not a copy of it.
  EXPECT_EQ(wall->SharedMesh(), t.Object("Level/Wall").GetComponent<MeshFilter>()->SharedMesh());
  // Objects that already had colliders keep exactly those: one on the rock, two on the crate, one
  // on the barrel. "Outside" has a drawn mesh and no collider, but it isn't under Level and stays
  // without one.
  EXPECT_EQ(CountOn<Collider>(t, "Level/Rock"), 1u);
  EXPECT_EQ(CountOn<Collider>(t, "Level/Props/Crate"), 2u);
  EXPECT_EQ(CountOn<Collider>(t, "Level/Stored/Barrel"), 1u);
  EXPECT_EQ(CountOn<Collider>(t, "Outside"), 0u);
  // Comparing the whole log shows that the wall was the only object to be given a collider.
  EXPECT_EQ(Said(t), Texts{"Mesh collider added to Wall"});
  // The component removes itself within the call, so a second run needs a new one.
  EXPECT_EQ(t.Object("Level").GetComponent<triggers::GenerateColliders>(), nullptr);
  // The new collider is solid: a ray down onto the wall hits it.
  t.Frames(1);
  RaycastHit hit;
  // The wall is a unit cube at the origin with its top at y = 0.5, so a ray from y = 5 meets it
  // after 4.5. The other meshes stand 5 m to the side, out of the ray's way.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, kDefaultRaycastLayers, hit));
  EXPECT_EQ(hit.node, &t.Object("Level/Wall").Node());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST(GenerateColliders, RemovesEveryColliderOfTheActiveTreeEvenTwoOnOneObject) {
  TestEngine t;
  t.Load(kTree);
  // Works on the tree under Level and removes the component along with the colliders, as the check
  // for null below shows.
  t.Object("Level").GetComponent<triggers::GenerateColliders>()->RemoveColliders();
  EXPECT_EQ(CountOn<Collider>(t, "Level/Rock"), 0u);
  // The crate has a box and a sphere. Taking only the first collider found on each object would
  // leave 1 here.
  EXPECT_EQ(CountOn<Collider>(t, "Level/Props/Crate"), 0u);
  // The barrel keeps its box because its parent "Stored" is inactive, and the removal passes over
  // inactive branches.
  EXPECT_EQ(CountOn<Collider>(t, "Level/Stored/Barrel"), 1u);
  EXPECT_EQ(t.Object("Level").GetComponent<triggers::GenerateColliders>(), nullptr);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

}  // namespace
