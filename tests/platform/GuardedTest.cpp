// Whatever a moment or a routine throws, a standard exception or anything
// else, becomes one logged error naming the moment and the object, and the
// frame goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

enum class Where { FirstFrame, Frame, LateFrame, PhysicsStep, Routine };

// Throws once, at `where`, either a std::exception or a plain int.
class Thrower : public Behaviour {
 public:
  Where where = Where::Frame;
  bool standard = true;
  int frames = 0;
  void OnFirstFrame() override {
    if (where == Where::FirstFrame) Throw();
    if (where == Where::Routine) StartRoutine(Later());
  }
  void OnFrame() override {
    ++frames;
    if (where == Where::Frame) Throw();
  }
  void OnLateFrame() override {
    if (where == Where::LateFrame) Throw();
  }
  void OnPhysicsStep() override {
    if (where == Where::PhysicsStep) Throw();
  }

 private:
  Routine Later() {
    co_await NextFrame{};
    Throw();
  }
  void Throw() {
    if (done_) return;
    done_ = true;
    if (standard) throw std::runtime_error("boom");
    throw 42;
  }
  bool done_ = false;
};

TEST(Guarded, EveryMomentAndRoutineLogsAnyExceptionAndTheFrameGoesOn) {
  struct Case {
    Where where;
    const char* moment;
  };
  for (const Case& c : std::vector<Case>{{Where::FirstFrame, "First frame of Box"},
                                         {Where::Frame, "Frame of Box"},
                                         {Where::LateFrame, "Late frame of Box"},
                                         {Where::PhysicsStep, "Physics step of Box"},
                                         {Where::Routine, "Routine on Box"}}) {
    for (bool standard : {true, false}) {
      SCOPED_TRACE(std::string(c.moment) + (standard ? ", std::exception" : ", an int"));
      TestEngine t;
      auto& thrower = t.engine().CreateObject("Box").AddComponent<Thrower>();
      thrower.where = c.where;
      thrower.standard = standard;
      auto& other = t.engine().CreateObject("Other").AddComponent<Thrower>();
      other.where = Where::FirstFrame;
      other.standard = true;
      t.log().Clear();
      t.Frames(5);
      const std::string error = std::string(c.moment) + (standard ? " failed: boom" : " failed");
      EXPECT_EQ(t.log().Count(error, LogLevel::Error), 1u);
      // The thrower and the object after it kept their frames.
      EXPECT_EQ(thrower.frames, 5);
      EXPECT_EQ(other.frames, 5);
    }
  }
}

}  // namespace
