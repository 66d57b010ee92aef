// Routines: the waits, their owners' lives, nesting, failures and the step-by-step protocol.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_runner.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::LogLevel;
using engine::Routine;
using engine::WaitInstruction;
using testing_support::TestEngine;
using Frames = std::vector<long long>;

// Runs coroutines and a hand-written enumerator through the engine's routine runner and checks
// which frame they resume in, when they stop and what happens when they throw. In the fixture
// tests a Host component starts a routine, its first step runs inside startRoutine, and t.frame()
// or t.frames(n) drives the later ones. The routines report through references to locals of the
// test, so those must outlive the last step that writes to them. The RoutineProtocol tests use no
// engine and call moveNext, current and reset by hand.
class Host : public engine::Component {};

// Notes the frame it starts in and the frame after each wait.
Routine waits(const engine::Time& time, std::vector<WaitInstruction> steps, Frames& frames) {
  frames.push_back(time.frameCount());
  for (WaitInstruction& step : steps) {
    // steps is taken by value, so the list lives in the coroutine frame and is still there after
    // the caller's temporary has gone.
    co_await std::move(step);
    frames.push_back(time.frameCount());
  }
}

struct RoutineTest : ::testing::Test {
  TestEngine t;
  CaptureSink log;
  Host& host = t.scene().createObject("host").addComponent<Host>();
  const engine::Time& time = t.engine.time();
  engine::RoutineRunner& runner = t.engine.routines();
};

struct WaitCase {
  const char* name;
  WaitInstruction wait;
  long long resumeFrame;  // started before frame 1
};

TEST_F(RoutineTest, EachWaitResumesInTheFrameItIsOver) {
  // Raised by the predicate itself, so the resume frame shows when it is asked: calls in frames 1,
  // 2 and 3 make 3. An extra call at the start would move the resume to frame 2.
  int calls = 0;
  const WaitCase cases[] = {
      {"next frame", engine::NextFrame{}, 1},
      {"game seconds", engine::WaitSeconds{0.5f}, 30},
      {"real seconds", engine::WaitRealSeconds{0.25f}, 15},
      {"until", engine::WaitUntil{[&] { return ++calls == 3; }}, 3},  // checked once per frame
      {"zero seconds", engine::WaitSeconds{0.0f}, 1},
  };
  // Sized before the loop because the running coroutines hold references to its elements; growing
  // it later would leave them dangling.
  std::vector<Frames> frames(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    host.startRoutine(waits(time, {cases[i].wait}, frames[i]));
  // Longer than the longest wait: 0.5 s ends in frame 30, so a frame is 1/60 s.
  t.frames(40);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(frames[i], (Frames{0, cases[i].resumeFrame})) << cases[i].name;
  EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFramesOtherStepsInTheSameFrame) {
  std::vector<std::string> order;
  struct Updater : engine::Component {
    std::vector<std::string>* order = nullptr;
    void onUpdate() override { order->push_back("update " + std::to_string(engine().time().frameCount())); }
  };
  t.scene().createObject("u").addComponent<Updater>().order = &order;
  const auto routine = [](const engine::Time& time, std::vector<std::string>& order) -> Routine {
    co_await engine::NextFrame{};
    order.push_back("next frame " + std::to_string(time.frameCount()));
    co_await engine::EndOfFrame{};
    order.push_back("end of frame " + std::to_string(time.frameCount()));
    // Asked for while the end of frame 1 is being handled, so it has to hold until the end of
    // frame 2 and not resume at once.
    co_await engine::EndOfFrame{};
    order.push_back("end of frame " + std::to_string(time.frameCount()));
  };
  host.startRoutine(routine(time, order));
  t.frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"update 1", "next frame 1", "end of frame 1", "update 2",
                                             "end of frame 2", "update 3"}));
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameTimeWaitsButNotRealTimeWaits) {
  Frames game, real;
  t.engine.time().setTimeScale(0.0f);
  host.startRoutine(waits(time, {engine::WaitSeconds{0.1f}}, game));
  host.startRoutine(waits(time, {engine::WaitRealSeconds{0.1f}}, real));
  t.frames(60);
  EXPECT_EQ(real, (Frames{0, 6}));
  EXPECT_EQ(game, (Frames{0}));
  EXPECT_DOUBLE_EQ(time.time(), 0.0);
  // At double scale a frame adds 2/60 s of game time, so the 0.1 s wait, still whole, needs three
  // frames and ends in frame 63.
  t.engine.time().setTimeScale(2.0f);
  t.frames(3);
  EXPECT_EQ(game, (Frames{0, 63}));
}

Routine inner(const engine::Time& time, std::vector<std::string>& trace) {
  trace.push_back("inner begins " + std::to_string(time.frameCount()));
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  trace.push_back("inner ends " + std::to_string(time.frameCount()));
}

Routine outer(const engine::Time& time, std::vector<std::string>& trace) {
  trace.push_back("outer begins " + std::to_string(time.frameCount()));
  // The inner routine begins in the same step as the wait on it, and its end resumes this one in
  // the same frame: begun in frame 0 it ends in frame 2, where the second begins at once and ends
  // in frame 4.
  co_await inner(time, trace);
  trace.push_back("outer goes on " + std::to_string(time.frameCount()));
  co_await inner(time, trace);
  trace.push_back("outer ends " + std::to_string(time.frameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndInsideItsWaiter) {
  std::vector<std::string> trace;
  host.startRoutine(outer(time, trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins 0", "inner begins 0"}));
  t.frames(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins 0", "inner begins 0", "inner ends 2", "outer goes on 2",
                                             "inner begins 2", "inner ends 4", "outer ends 4"}));
}

// Counts one tick at the start and one per frame after it, so n frames give n + 1 ticks. It never
// returns, so it has to be ended from outside.
Routine ticker(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(RoutineTest, RoutinesStopWhenStoppedDeactivatedOrDestroyed) {
  int stopped = 0, all = 0, deactivated = 0, destroyed = 0, other = 0;
  const engine::RoutineHandle handle = host.startRoutine(ticker(stopped));
  host.startRoutine(ticker(all));
  Host& second = t.scene().createObject("second").addComponent<Host>();
  second.startRoutine(ticker(other));
  EXPECT_TRUE(runner.isRunning(handle));
  t.frames(2);
  host.stopRoutine(handle);
  EXPECT_FALSE(runner.isRunning(handle));
  t.frame();
  host.stopAllRoutines();
  t.frame();
  EXPECT_EQ(stopped, 3);
  EXPECT_EQ(all, 4);

  Host& third = t.scene().createObject("third").addComponent<Host>();
  third.startRoutine(ticker(deactivated));
  // Switching the object off ends its routine for good: activating it again straight away does not
  // bring the ticker back, so it keeps its single tick.
  third.sceneObject().setActive(false);
  third.sceneObject().setActive(true);
  Host& fourth = t.scene().createObject("fourth").addComponent<Host>();
  fourth.startRoutine(ticker(destroyed));
  fourth.sceneObject().destroy();
  t.frames(3);
  EXPECT_EQ(deactivated, 1);
  EXPECT_EQ(destroyed, 2);  // the object lives to the end of the frame it was destroyed in
  // One tick at the start plus 2 + 1 + 1 + 3 frames: stopping the routines of host leaves those of
  // second alone.
  EXPECT_EQ(other, 8);
  EXPECT_EQ(runner.runningCount(), 1u);

  third.sceneObject().setActive(false);
  EXPECT_FALSE(third.startRoutine(ticker(deactivated)));
  EXPECT_TRUE(log.contains(LogLevel::Error, "the object is inactive"));
}

// Notes, when the routine's frame is destroyed, whether the component that ran it still existed.
struct Guard {
  engine::Ref<Host> owner;
  bool* alive;
  bool* ownerExistedAtRelease;
  // Runs when the coroutine frame is destroyed, because guarded never leaves its loop. The flags
  // are written through pointers since the guard itself is gone afterwards.
  ~Guard() {
    *alive = false;
    *ownerExistedAtRelease = owner.exists();
  }
};

Routine guarded(Host& owner, bool& alive, bool& ownerExisted) {
  alive = true;
  Guard guard{&owner, &alive, &ownerExisted};
  for (;;) co_await engine::NextFrame{};
}

TEST_F(RoutineTest, StoppedRoutineLetsGoOfItsStateWhileItsComponentStillExists) {
  bool alive = false, ownerExisted = false;
  const auto handle = host.startRoutine(guarded(host, alive, ownerExisted));
  t.frame();
  EXPECT_TRUE(alive);
  host.stopRoutine(handle);
  EXPECT_FALSE(alive);

  host.startRoutine(guarded(host, alive, ownerExisted));
  host.sceneObject().destroy();
  t.frame();
  EXPECT_FALSE(alive);
  // A member routine may touch its component while its locals go: they must go first.
  EXPECT_TRUE(ownerExisted);
}

// self is a reference because the handle is not known until startRoutine returns, after the first
// step has run. The first wait puts its use after that assignment.
Routine stopsItself(Host& host, engine::RoutineHandle& self, int& steps) {
  ++steps;
  co_await engine::NextFrame{};
  ++steps;
  // The coroutine is still executing here and cannot be destroyed until it suspends; it goes on to
  // the next co_await and is not resumed, so steps stays at 2.
  host.stopRoutine(self);
  co_await engine::NextFrame{};
  ++steps;
}

TEST_F(RoutineTest, RoutineCanStopItselfFromInsideItsStep) {
  int steps = 0;
  engine::RoutineHandle self;
  self = host.startRoutine(stopsItself(host, self, steps));
  t.frames(3);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(runner.isRunning(self));
}

Routine throwsAfterAFrame(bool standard, int& steps) {
  ++steps;
  co_await engine::NextFrame{};
  // One exception carries a message and the other is a bare int without what(), so catching
  // std::exception alone would not be enough.
  if (standard) throw std::runtime_error("lost the board");
  throw 42;
}

TEST_F(RoutineTest, RoutineThatThrowsIsLoggedAndEndedWhileOthersGoOn) {
  int a = 0, b = 0, ticks = 0;
  host.startRoutine(throwsAfterAFrame(true, a));
  host.startRoutine(throwsAfterAFrame(false, b));
  host.startRoutine(ticker(ticks));
  t.frames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(ticks, 4);
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "lost the board"));
  EXPECT_EQ(log.entries().front().context, "host");
  EXPECT_EQ(runner.runningCount(), 1u);
}

Routine twoWaits() {
  co_await engine::WaitSeconds{1.5f};
  co_await engine::EndOfFrame{};
}

TEST(RoutineProtocol, StepsWaitsResetAndTheEnd) {
  Routine r = twoWaits();
  EXPECT_EQ(r.current(), nullptr);  // nothing runs before the first step
  ASSERT_TRUE(r.moveNext());
  ASSERT_NE(r.current(), nullptr);
  ASSERT_TRUE(std::holds_alternative<engine::WaitSeconds>(*r.current()));
  EXPECT_FLOAT_EQ(std::get<engine::WaitSeconds>(*r.current()).seconds, 1.5f);
  // The refused reset leaves the position alone: the next step goes on to the second wait.
  EXPECT_THROW(r.reset(), engine::NotSupportedError);
  ASSERT_TRUE(r.moveNext());
  EXPECT_TRUE(std::holds_alternative<engine::EndOfFrame>(*r.current()));
  EXPECT_FALSE(r.moveNext());
  EXPECT_TRUE(r.done());
  EXPECT_EQ(r.current(), nullptr);
  EXPECT_FALSE(r.moveNext());
}

TEST(RoutineProtocol, ThrowingStepRethrowsOnceThenTheRoutineIsOver) {
  int steps = 0;
  Routine r = throwsAfterAFrame(true, steps);
  EXPECT_TRUE(r.moveNext());
  EXPECT_THROW(r.moveNext(), std::runtime_error);
  EXPECT_FALSE(r.moveNext());
}

// A hand-written enumerator: two steps that wait for game time, then done.
class Countdown final : public engine::Enumerator {
 public:
  explicit Countdown(int& steps) : steps_(steps) {}
  bool moveNext() override {
    if (steps_ >= 2) return false;
    ++steps_;
    wait_ = engine::WaitSeconds{0.1f};
    return true;
  }
  // Not null before the first step or after the last, unlike a Routine's, so the result of
  // moveNext tells whether the wait counts.
  const WaitInstruction* current() const override { return &wait_; }

 private:
  int& steps_;
  WaitInstruction wait_;
};

TEST_F(RoutineTest, HandWrittenEnumeratorsAreDrivenLikeCoroutines) {
  int steps = 0;
  const auto handle = host.startRoutine(Countdown(steps));
  EXPECT_EQ(steps, 1);
  // A 0.1 s wait is six frames: step 1 runs at the start, step 2 in frame 6, and the call in frame
  // 12 returns false and ends it.
  t.frames(6);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(runner.isRunning(handle));
  t.frames(6);
  EXPECT_FALSE(runner.isRunning(handle));
  EXPECT_THROW(Countdown(steps).reset(), engine::NotSupportedError);
}

}  // namespace
