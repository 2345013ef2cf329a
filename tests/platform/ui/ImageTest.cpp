// Image fill amounts stay within 0..1 however they are set; content sets
// sprites and fills through operations.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// The cases run in turn on one image, with no scene loaded, and an untouched image starts out full
// at 1.
TEST(Image, FillAmountIsClamped) {
  TestEngine t;
  auto& image = t.engine().CreateObject("Bar").AddComponent<Image>();
  EXPECT_EQ(image.FillAmount(), 1.0f);
  struct Case {
    float set, read;
  };
  // 250 reads as 1 and -0.5 as 0. NAN needs its own case because every ordered comparison with it
  // is false, so a plain range check could let it through; it must read as 0.
  for (const Case& c : {Case{0.3f, 0.3f}, Case{250, 1}, Case{-0.5f, 0}, Case{0, 0}, Case{NAN, 0}}) {
    image.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.FillAmount(), c.read) << c.set;
  }
}

// Enum fields are given by name in the scene, and one click then runs the four configured calls on
// two different objects.
TEST(Image, ContentFillAndSpritesGoThroughOperations) {
  TestEngine t;
  t.Load(R"({ "scene": "I", "objects": [
    { "name": "Health", "components": [ { "type": "Image", "fields": {
        "type": "Filled", "fillMethod": "Radial360", "fillAmount": 2.5, "sprite": "bar" } } ] },
    { "name": "Action", "components": [ { "type": "SpriteRenderer", "fields": { "sprite": "hand" } } ] },
    { "name": "Hit", "components": [ { "type": "Button", "fields": { "onClick": [
        { "target": "@/Health#Image", "call": "SetFillAmount", "arg": 0.4 },
        { "target": "@/Health#Image", "call": "SetSprite", "arg": "bar-red" },
        { "target": "@/Health#Image", "call": "SetAlpha", "arg": 0.5 },
        { "target": "@/Action#SpriteRenderer", "call": "SetSprite", "arg": "steer" } ] } } ] } ] })");
  auto& health = *t.Object("Health").GetComponent<Image>();
  EXPECT_EQ(health.type, ImageType::Filled);
  EXPECT_EQ(health.fillMethod, FillMethod::Radial360);
  // The 2.5 in the scene is held to 1, so loading obeys the same limit as SetFillAmount.
  EXPECT_EQ(health.FillAmount(), 1.0f);
  t.Object("Hit").GetComponent<Button>()->Click();
  EXPECT_FLOAT_EQ(health.FillAmount(), 0.4f);
  EXPECT_EQ(health.sprite, "bar-red");
  // SetAlpha on an image changes the w of its colour.
  EXPECT_FLOAT_EQ(health.color.w, 0.5f);
  EXPECT_EQ(t.Object("Action").GetComponent<SpriteRenderer>()->sprite, "steer");
}

}  // namespace
