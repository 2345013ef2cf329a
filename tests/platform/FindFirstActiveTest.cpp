// The search for the first active component keeps which components are of
// the type between searches: every change of the loaded objects must show in
// the next search (and nothing destroyed may be handed out).
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class Beacon : public Behaviour {};
class OtherBehaviour : public Behaviour {};

std::string Found() {
  Beacon* b = FindFirstActive<Beacon>();
  return b ? b->Owner().Name() : "none";
}

TEST(FindFirstActive, EachChangeOfTheLoadedObjectsShowsInTheNextSearch) {
  TestEngine t;
  Engine& e = t.engine();
  EXPECT_EQ(Found(), "none");
  GameObject& a = e.CreateObject("A");
  EXPECT_EQ(Found(), "none") << "no beacon yet";
  Beacon& beaconA = a.AddComponent<Beacon>();
  EXPECT_EQ(Found(), "A") << "a component added";
  GameObject& b = e.CreateObject("B");
  b.AddComponent<OtherBehaviour>();
  Beacon& beaconB = b.AddComponent<Beacon>();
  EXPECT_EQ(Found(), "A") << "the first in load order";
  a.SetActive(false);
  EXPECT_EQ(Found(), "B") << "the first deactivated";
  a.SetActive(true);
  beaconA.SetEnabled(false);
  EXPECT_EQ(Found(), "B") << "its component disabled";
  beaconA.SetEnabled(true);
  EXPECT_EQ(Found(), "A");

  // Re-parenting moves an object in the search order and into its parent's activity.
  GameObject& shelf = e.CreateObject("Shelf", false);
  a.Node().SetParent(&shelf.Node());
  EXPECT_EQ(Found(), "B") << "moved under an inactive parent";
  shelf.SetActive(true);
  EXPECT_EQ(Found(), "B") << "the shelf comes after B";
  a.Node().SetParent(nullptr);
  EXPECT_EQ(Found(), "B") << "a root again, now the last";

  // Destroyed objects and components are never handed out.
  DestroyImmediate(b);
  EXPECT_EQ(Found(), "A");
  Destroy(beaconA);
  t.Frames(1);
  EXPECT_EQ(Found(), "none") << "the last beacon's component destroyed";
  (void)beaconB;

  // A scene loaded beside, then one replacing everything.
  t.Load(R"({ "scene": "Beside", "objects": [ { "name": "Loaded" } ] })", LoadMode::Additive);
  EXPECT_EQ(Found(), "none");
  FindObject("Loaded")->AddComponent<Beacon>();
  EXPECT_EQ(Found(), "Loaded");
  t.Load(R"({ "scene": "Next", "objects": [ { "name": "Fresh" } ] })");
  EXPECT_EQ(Found(), "none") << "the scene holding it was unloaded";
}

}  // namespace

namespace {

// The walk over every such component: active and enabled ones only, in the
// search order; a visit that destroys an object ends it there.
TEST(ForEachActive, VisitsTheLiveComponentsInOrderAndStopsWhenAVisitChangesTheObjects) {
  TestEngine t;
  Engine& e = t.engine();
  for (const char* name : {"A", "B", "C", "D"}) e.CreateObject(name).AddComponent<Beacon>();
  FindObject("B")->SetActive(false);
  FindObject("C")->GetComponent<Beacon>()->SetEnabled(false);
  std::string seen;
  ForEachActive<Beacon>([&](Beacon& b) { seen += b.Owner().Name(); });
  EXPECT_EQ(seen, "AD");
  seen.clear();
  ForEachActive<Beacon>([&](Beacon& b) {
    seen += b.Owner().Name();
    if (GameObject* d = FindObject("D")) DestroyImmediate(*d);
  });
  EXPECT_EQ(seen, "A") << "D was destroyed by the first visit";
}

}  // namespace
