// A steady rendered frame gathers without touching the heap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

using namespace platform;

TEST(RenderAllocation, AGatheredSteadyFrameOfTheProvingGroundDoesNotAllocate) {
  testing_support::TestEngine t;
  ASSERT_TRUE(t.engine().Scenes().LoadNow("Proving Ground"));
  MaterialLibrary materials(ZUMBREL_CONTENT_DIR);
  RenderGatherer gatherer(materials);
  RenderFrame frame;
  // The same frame object is refilled on every pass, so these rounds let its storage grow before
  // anything is counted.
  for (int i = 0; i < 5; ++i) {
    t.Frames(1);
    gatherer.Gather(t.engine(), {}, frame);
  }
  // Gathering an empty frame would also allocate nothing, so the scene must have yielded
  // something.
  ASSERT_GT(frame.instances.size(), 5u);
  long allocations = 0;
  for (int i = 0; i < 10; ++i) {
    t.Frames(1);
    // Counting starts after the engine's step, so only the gather is measured.
    testing_support::StartCountingAllocations();
    gatherer.Gather(t.engine(), {}, frame);
    allocations += testing_support::StopCountingAllocations();
  }
  EXPECT_EQ(allocations, 0);
}
