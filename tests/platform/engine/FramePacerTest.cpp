// Frame timing of a windowed run: the delta the engine is told and the wait
// that holds a frame cap.
#include <gtest/gtest.h>

#include "platform/engine/FramePacer.h"

using platform::FramePacer;

TEST(FramePacer, TheDeltaIsTheTimeBetweenFramesClampedSoAStallIsNotReplayed) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.Begin(10.0), 1.0 / 60.0);  // the first frame has no previous one
  EXPECT_NEAR(pacer.Begin(10.007), 0.007, 1e-12);
  EXPECT_DOUBLE_EQ(pacer.Begin(15.0), FramePacer::kMaxDelta);  // a five-second stall
  EXPECT_DOUBLE_EQ(pacer.Begin(14.0), 0.0);                     // a clock that went back
  pacer.Reset();
  EXPECT_DOUBLE_EQ(pacer.Begin(100.0, 0.01), 0.01);  // after a pause the gap is not a frame
}

TEST(FramePacer, TheCapWaitsOutTheRestOfTheFramePeriod) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.CapWait(0.0, 60), 0.0);  // nothing begun yet
  pacer.Begin(1.0);
  EXPECT_NEAR(pacer.CapWait(1.004, 50), 0.016, 1e-9);
  EXPECT_DOUBLE_EQ(pacer.CapWait(1.03, 50), 0.0);  // the frame took longer than the period
  EXPECT_DOUBLE_EQ(pacer.CapWait(1.001, 0), 0.0);  // no cap
  EXPECT_DOUBLE_EQ(pacer.CapWait(1.001, -1), 0.0);
}
