// Canvas groups combine down the tree: opacities multiply, interactable and
// touch-taking hold only when every group above agrees.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Two nested groups of opacity 0.5 above an image of opacity 0.8. The pointers are borrowed from
// the loaded scene; the test that loads another scene looks its objects up anew.
struct GroupFixture : ::testing::Test {
  TestEngine t;
  GameObject* top = nullptr;
  GameObject* middle = nullptr;
  GameObject* leaf = nullptr;
  CanvasGroup* topGroup = nullptr;
  CanvasGroup* middleGroup = nullptr;
  void SetUp() override {
    t.Load(R"({ "scene": "Groups", "objects": [
      { "name": "Top", "components": [ { "type": "CanvasGroup", "fields": { "alpha": 0.5 } } ], "children": [
        { "name": "Middle", "components": [ { "type": "CanvasGroup", "fields": { "alpha": 0.5 } } ], "children": [
          { "name": "Leaf", "components": [ { "type": "Image", "fields": { "color": [1, 1, 1, 0.8] } } ] } ] } ] } ] })");
    top = &t.Object("Top");
    middle = &t.Object("Top/Middle");
    leaf = &t.Object("Top/Middle/Leaf");
    topGroup = top->GetComponent<CanvasGroup>();
    middleGroup = middle->GetComponent<CanvasGroup>();
  }
};

TEST_F(GroupFixture, OpacitiesMultiplyDownTheTree) {
  EXPECT_FLOAT_EQ(EffectiveGroup(*top).alpha, 0.5f);
  EXPECT_FLOAT_EQ(EffectiveGroup(*leaf).alpha, 0.25f);
  // The image's own opacity is multiplied in last: 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(leaf->GetComponent<Image>()->DrawnAlpha(), 0.2f);
  middleGroup->ignoreParentGroups = true;
  // The same 0.5 comes about in two ways: here Middle alone counts because it ignores Top, and
  // below Top alone counts because Middle is disabled.
  EXPECT_FLOAT_EQ(EffectiveGroup(*leaf).alpha, 0.5f);
  middleGroup->ignoreParentGroups = false;
  middleGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(EffectiveGroup(*leaf).alpha, 0.5f);
  // Opacity outside 0..1 counts as the nearest end.
  middleGroup->SetEnabled(true);
  // Writing the field directly keeps 3 in it, and the limit is applied when the groups are
  // combined. SetAlpha limits on the way in, so after SetAlpha(7) the field itself reads 1.
  middleGroup->alpha = 3;
  topGroup->alpha = 1;
  EXPECT_FLOAT_EQ(EffectiveGroup(*leaf).alpha, 1.0f);
  middleGroup->alpha = -1;
  EXPECT_FLOAT_EQ(EffectiveGroup(*leaf).alpha, 0.0f);
  middleGroup->SetAlpha(7);
  EXPECT_EQ(middleGroup->alpha, 1.0f);
}

TEST_F(GroupFixture, InteractableAndTouchesNeedEveryGroupAbove) {
  EXPECT_TRUE(EffectiveGroup(*leaf).interactable);
  EXPECT_TRUE(EffectiveGroup(*leaf).blocksRaycasts);
  topGroup->interactable = false;
  EXPECT_FALSE(EffectiveGroup(*leaf).interactable);
  EXPECT_TRUE(EffectiveGroup(*leaf).blocksRaycasts);
  // A group's own object is under it too.
  EXPECT_FALSE(EffectiveGroup(*top).interactable);
  // Middle now cuts the leaf off from Top, so Top's refusal no longer reaches it.
  middleGroup->ignoreParentGroups = true;
  EXPECT_TRUE(EffectiveGroup(*leaf).interactable);
  middleGroup->blocksRaycasts = false;
  EXPECT_FALSE(EffectiveGroup(*leaf).blocksRaycasts);
  // Settings pass downwards only: Middle's refusal leaves Top, above it, as it was.
  EXPECT_TRUE(EffectiveGroup(*top).blocksRaycasts);
}

TEST_F(GroupFixture, TwoGroupsOnOneObjectBothApply) {
  auto& second = middle->AddComponent<CanvasGroup>();
  second.alpha = 0.5f;
  second.interactable = false;
  // Top and both groups on Middle multiply: 0.5 * 0.5 * 0.5 = 0.125. For interactable, one refusal
  // among the three is enough.
  EXPECT_FLOAT_EQ(EffectiveGroup(*leaf).alpha, 0.125f);
  EXPECT_FALSE(EffectiveGroup(*leaf).interactable);
}

TEST_F(GroupFixture, ContentOperationsSetGroupValues) {
  t.Load(R"({ "scene": "Ops", "objects": [
    { "name": "Group", "components": [ { "type": "CanvasGroup" }, { "type": "Button", "fields": { "onClick": [
      { "target": "@/Group#CanvasGroup", "call": "SetAlpha", "arg": 0.25 },
      { "target": "@/Group#CanvasGroup", "call": "SetInteractable", "arg": false },
      { "target": "@/Group#CanvasGroup", "call": "SetBlocksRaycasts", "arg": false } ] } } ] } ] })");
  auto& group = *t.Object("Group").GetComponent<CanvasGroup>();
  // Looked up by the base type, which finds the Button.
  auto& button = *t.Object("Group").GetComponent<Selectable>();
  // The button sits under the very group it closes. Whether it responds is settled before its
  // calls run, so the third call still takes effect after the second has locked the group; the
  // next click is refused.
  ASSERT_TRUE(button.Click());
  EXPECT_FLOAT_EQ(group.alpha, 0.25f);
  EXPECT_FALSE(group.interactable);
  EXPECT_FALSE(group.blocksRaycasts);
  EXPECT_FALSE(button.Click());
}

}  // namespace
