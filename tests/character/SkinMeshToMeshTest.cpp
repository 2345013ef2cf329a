// Baking a skinned character's pose into a static copy.
#include <gtest/gtest.h>

#include "character/SkinMeshToMesh.h"
#include "platform/render/MeshRenderer.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Poses a one-triangle skin with a single bone, converts it, and checks both what stays on the
// source and what the new object holds. The bind pose has to be recorded before the bone moves,
// since the pose is the difference between the two. The baked vertices stay relative to the body,
// whose position goes to the new node.
TEST(SkinMeshToMesh, BakesTheCurrentPoseIntoANewObjectAndRemovesItself) {
  TestEngine t;
  GameObject& body = t.engine().CreateObject("Body");
  body.Node().SetPosition({10, 0, 0});
  GameObject& bone = t.engine().CreateObject("Bone");
  bone.Node().SetParent(&body.Node(), false);
  auto& skin = body.AddComponent<SkinnedMeshRenderer>();
  auto mesh = std::make_shared<SkinnedMesh>();
  mesh->mesh.vertices = {{0, 1, 0}, {1, 1, 0}, {0, 2, 0}};
  mesh->mesh.indices = {0, 1, 2};
  mesh->boneIndices = {{0, -1, -1, -1}, {0, -1, -1, -1}, {0, -1, -1, -1}};
  mesh->boneWeights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  skin.sharedMesh = mesh;
  skin.bones = {&bone.Node()};
  // The bone still sits exactly on the body here, so this product is the identity; taken after the
  // move it would cancel the 3 units.
  skin.bindposes = {bone.Node().WorldToLocal() * body.Node().LocalToWorld()};
  skin.materials = {"Skin", "Cloth"};
  bone.Node().SetLocalPosition({0, 0, 3});  // the pose moved the bone 3 forward

  auto& convert = body.AddComponent<character::SkinMeshToMesh>();
  convert.skinmesh = &skin;
  convert.Convert();

  EXPECT_EQ(body.GetComponent<character::SkinMeshToMesh>(), nullptr);
  EXPECT_NE(body.GetComponent<SkinnedMeshRenderer>(), nullptr);  // the source stays
  GameObject* copy = FindObject("SkinMeshToMesh");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->Node().Position().x, 10, 1e-5f);
  auto* filter = copy->GetComponent<MeshFilter>();
  ASSERT_TRUE(filter && filter->mesh);
  ASSERT_EQ(filter->mesh->vertices.size(), 3u);
  EXPECT_NEAR(filter->mesh->vertices[1].x, 1, 1e-5f);
  // Vertex 1 starts at (1, 1, 0) and follows the bone with weight 1, so z becomes 0 + 3.
  EXPECT_NEAR(filter->mesh->vertices[1].z, 3, 1e-5f);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->materials, (std::vector<std::string>{"Skin", "Cloth"}));
}

}  // namespace
