// An additively loaded scene that brought walkable ground takes its part of
// the mesh with it when it is unloaded.
#include <gtest/gtest.h>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationService.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// The floors cover x from -10 to 10 and from 30 to 50. With a search of 0.5, a hit at 40 can only
// come from the annex and one at 0 only from the base.
TEST(NavigationUnload, TheMeshIsRebuiltWithoutTheUnloadedScenesGround) {
  TestEngine t;
  t.Load(R"({ "scene": "Base", "objects": [
    { "name": "Floor", "position": [0, -0.5, 0], "components": [
      { "type": "NavigationStatic", "fields": { "boxes": [ { "center": [0, 0, 0], "size": [20, 1, 20] } ] } } ] } ] })");
  t.Load(R"({ "scene": "Annex", "objects": [
    { "name": "Annex Floor", "position": [40, -0.5, 0], "components": [
      { "type": "NavigationStatic", "fields": { "boxes": [ { "center": [0, 0, 0], "size": [20, 1, 20] } ] } } ] } ] })",
         LoadMode::Additive);
  NavMeshHit hit;
  EXPECT_TRUE(Navigation().Mesh().SamplePosition({40, 0, 0}, 0.5f, hit, kAllAreas));
  ASSERT_TRUE(t.engine().Scenes().UnloadAsync("Annex"));
  // The unload is only requested above; these frames let it finish and the mesh be rebuilt.
  t.Frames(2);
  EXPECT_FALSE(Navigation().Mesh().SamplePosition({40, 0, 0}, 0.5f, hit, kAllAreas));
  // The base floor must still be there, which tells a rebuild from merely clearing the mesh.
  EXPECT_TRUE(Navigation().Mesh().SamplePosition({0, 0, 0}, 0.5f, hit, kAllAreas));
}

}  // namespace
