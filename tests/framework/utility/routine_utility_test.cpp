// The wait helpers started on a component of a headless engine (fixed 1/60 s frames), and their
// step-by-step protocol driven by hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_runner.h"
#include "engine/scene/scene.h"
#include "framework/utility/RoutineUtility.h"
#include "tests/support/test_engine.h"

namespace {

using tq::vorn::framework::utility::RoutineUtility;
using Frames = std::vector<long long>;

// Runs a function in its per-frame step, so that routines can be started inside a frame.
class Host : public engine::Component {
 public:
  std::function<void()> update;

 protected:
  void onUpdate() override {
    // Calling an empty std::function throws, and a host without a step is normal here.
    if (update) update();
  }
};

struct RoutineUtilityTest : ::testing::Test {
  testing_support::TestEngine t;
  engine::CaptureSink log;
  // Refers into the scene, so the engine member has to be declared, and therefore built, before
  // it.
  Host& host = t.scene().createObject("host").addComponent<Host>();
  const engine::Time& time = t.engine.time();

  // A callback that notes the frame it runs in.
  std::function<void()> note(Frames& frames) {
    // Holds the vector by reference: the vector must outlive the routine that calls back.
    return [this, &frames] { frames.push_back(time.frameCount()); };
  }
  // Starts the routine in the per-frame step of frame `frame`.
  void startInFrame(long long frame, std::function<std::shared_ptr<engine::Enumerator>()> make) {
    host.update = [this, frame, make] {
      if (time.frameCount() == frame) host.startRoutine(make());
    };
  }
};

TEST_F(RoutineUtilityTest, WaitAndDoCallsBackOnceTheGameTimeHasPassed) {
  Frames called;
  // At 1/60 s a frame, 0.5 s is 30 frames: nothing after 29, then a call in frame 30. The 29
  // frames that follow show that it is not repeated.
  host.startRoutine(RoutineUtility::WaitAndDo(0.5f, note(called)));
  t.frames(29);
  EXPECT_TRUE(called.empty());
  t.frames(30);
  EXPECT_EQ(called, Frames{30});
  EXPECT_EQ(t.engine.routines().runningCount(), 0u);
}

TEST_F(RoutineUtilityTest, WaitForEndOfFrameCallsBackAfterTheFramesUpdatesInTheSameFrame) {
  std::vector<std::string> order;
  // The routine starts inside the update of frame 2, and its callback has to land between that
  // update and the one of frame 3.
  host.update = [&] {
    order.push_back("update " + std::to_string(time.frameCount()));
    if (time.frameCount() == 2)
      host.startRoutine(
          RoutineUtility::WaitForEndOfFrame([&] { order.push_back("callback " + std::to_string(time.frameCount())); }));
  };
  t.frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"update 1", "update 2", "callback 2", "update 3"}));
}

struct FrameCountCase {
  int frameCount;
  long long calledIn;  // started in frame 5
};

TEST_F(RoutineUtilityTest, WaitForEndOfNFrameLetsThatManyFramesPass) {
  // Starting in frame 5, a count of 3 calls back in frame 8. Zero and negative counts do not wait
  // at all: the callback runs in frame 5, inside startRoutine itself.
  const FrameCountCase cases[] = {{3, 8}, {1, 6}, {0, 5}, {-5, 5}};
  for (const auto& c : cases) {
    // A separate engine for each case, so that the frame count starts afresh and frame 5 comes
    // round again.
    testing_support::TestEngine engine;
    Host& owner = engine.scene().createObject("host").addComponent<Host>();
    Frames called;
    bool calledDuringStart = false;
    owner.update = [&] {
      if (engine.engine.time().frameCount() != 5) return;
      owner.startRoutine(RoutineUtility::WaitForEndOfNFrame(
          c.frameCount, [&] { called.push_back(engine.engine.time().frameCount()); }));
      // Reached in frame 5 alone, straight after the start, so it tells a callback made during
      // startRoutine from one made later in the same frame.
      calledDuringStart = !called.empty();
    };
    engine.frames(12);
    EXPECT_EQ(called, Frames{c.calledIn}) << c.frameCount;
    EXPECT_EQ(calledDuringStart, c.frameCount <= 0) << c.frameCount;
  }
}

TEST_F(RoutineUtilityTest, WaitUntilAsksOncePerFrameAndCallsBackWhenTrue) {
  int asked = 0;
  bool ready = false;
  Frames called;
  // The comma expression counts the question and then answers with the current value of ready.
  host.startRoutine(RoutineUtility::WaitUntil([&] { return ++asked, ready; }, note(called)));
  t.frames(4);
  EXPECT_EQ(asked, 4);
  EXPECT_TRUE(called.empty());
  ready = true;
  t.frames(3);
  // Asked once more in frame 5, where the answer is true; the two frames after that ask nothing.
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(called, Frames{5});
}

TEST_F(RoutineUtilityTest, WithTheTimeScaleAtZeroRealTimePassesAndGameTimeStands) {
  t.engine.time().setTimeScale(0.0f);
  Frames gameTime;
  host.startRoutine(RoutineUtility::WaitAndDo(1.0f, note(gameTime)));
  double started = 0, ended = 0;
  // The results go in as reference parameters because a coroutine keeps its parameters in its own
  // frame, while captures would stay in the lambda object.
  const auto waiter = [](const engine::Time& time, double& started, double& ended) -> engine::Routine {
    started = time.realtimeSinceStartup();
    co_await engine::WaitFor(RoutineUtility::WaitForRealTime(1.0f, time));
    ended = time.realtimeSinceStartup();
  };
  t.frame();
  host.startRoutine(waiter(time, started, ended));
  // 600 frames are 10 s of real time, ample for the 1 s wait, while the game-time wait must not
  // move.
  t.frames(600);
  // The clock is looked at once a frame, so the wait can overshoot; the tolerance is one and a
  // half frames.
  EXPECT_NEAR(ended - started, 1.0, 1.5 / 60.0);
  EXPECT_TRUE(gameTime.empty());
  EXPECT_EQ(t.engine.routines().runningCount(), 1u);  // WaitAndDo still waiting
}

TEST_F(RoutineUtilityTest, AMissingCallbackEndsTheRoutineWithAnError) {
  // Zero seconds and, below, zero frames keep the waits short, so the missing callback is reached
  // within the three frames.
  host.startRoutine(RoutineUtility::WaitAndDo(0.0f, nullptr));
  host.startRoutine(RoutineUtility::WaitForEndOfNFrame(0, nullptr));
  Frames called;
  // Here the callback is valid and the condition is missing; the callback must still not run.
  host.startRoutine(RoutineUtility::WaitUntil(nullptr, note(called)));
  t.frames(3);
  EXPECT_TRUE(called.empty());
  EXPECT_EQ(t.engine.routines().runningCount(), 0u);
  ASSERT_EQ(log.errors().size(), 3u);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "WaitAndDo was given no callback"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "WaitForEndOfNFrame was given no callback"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "WaitUntil was given no condition"));
}

// The protocol, driven by hand.
TEST(RoutineUtilityProtocol, StepsHandOutTheirWaitThenEndForGood) {
  int calls = 0;
  const auto routine = RoutineUtility::WaitAndDo(2.5f, [&] { ++calls; });
  // There is no wait to read before the first step.
  EXPECT_EQ(routine->current(), nullptr);
  ASSERT_TRUE(routine->moveNext());
  ASSERT_NE(routine->current(), nullptr);
  ASSERT_TRUE(std::holds_alternative<engine::WaitSeconds>(*routine->current()));
  EXPECT_EQ(std::get<engine::WaitSeconds>(*routine->current()).seconds, 2.5f);
  EXPECT_EQ(calls, 0);
  // The second step runs the callback and ends the routine. Later steps, even after dispose,
  // return false without calling again.
  EXPECT_FALSE(routine->moveNext());
  EXPECT_EQ(calls, 1);
  routine->dispose();
  EXPECT_FALSE(routine->moveNext());
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(routine->reset(), engine::NotSupportedError);
}

TEST(RoutineUtilityProtocol, WaitsOfEachHelper) {
  const auto endOfFrame = RoutineUtility::WaitForEndOfFrame([] {});
  ASSERT_TRUE(endOfFrame->moveNext());
  EXPECT_TRUE(std::holds_alternative<engine::EndOfFrame>(*endOfFrame->current()));

  const auto until = RoutineUtility::WaitUntil([] { return true; }, [] {});
  ASSERT_TRUE(until->moveNext());
  EXPECT_TRUE(std::holds_alternative<engine::WaitUntil>(*until->current()));

  int calls = 0;
  const auto frames = RoutineUtility::WaitForEndOfNFrame(2, [&] { ++calls; });
  // A count of 2 gives two steps that wait; the third runs the callback and returns false, and the
  // fourth changes nothing.
  EXPECT_TRUE(frames->moveNext());
  EXPECT_EQ(frames->current(), nullptr);  // a plain next-frame resume, never an end-of-frame wait
  EXPECT_TRUE(frames->moveNext());
  EXPECT_FALSE(frames->moveNext());
  EXPECT_FALSE(frames->moveNext());
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(frames->reset(), engine::NotSupportedError);
}

TEST(RoutineUtilityProtocol, WaitForRealTimeReadsTheClockEachStep) {
  engine::Time time;
  // The second argument is the real-time clock, set by hand; the frame time stays 0 throughout, so
  // progress can come from the clock alone.
  time.beginFrame(0.0f, 10.0);
  // Zero seconds ends at the first step, without waiting a frame.
  EXPECT_FALSE(RoutineUtility::WaitForRealTime(0.0f, time)->moveNext());

  const auto wait = RoutineUtility::WaitForRealTime(0.5f, time);
  EXPECT_TRUE(wait->moveNext());
  EXPECT_EQ(wait->current(), nullptr);
  time.beginFrame(0.0f, 10.25);
  EXPECT_TRUE(wait->moveNext());
  // The wait began at 10.0, so its limit is 10.5, and reaching it exactly is enough to end it.
  time.beginFrame(0.0f, 10.5);
  EXPECT_FALSE(wait->moveNext());
  EXPECT_FALSE(wait->moveNext());
}

}  // namespace
