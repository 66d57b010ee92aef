// One policy for a callback that throws, whoever runs it: the throw is logged with what threw and
// where, and the frame and the frames after it go on. Each caller kind is tried with a throw of a
// standard exception and of something that is not one.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::LogLevel;
using testing_support::TestEngine;

// What a callback throws in each case, and the text the log must show for it.
struct Throw {
  const char* name;
  void (*raise)();
  const char* logged;
};
const Throw kThrows[] = {
    {"std::exception", [] { throw std::runtime_error("boom"); }, "threw: boom"},
    {"an int", [] { throw 42; }, "threw: unknown exception"},
};

// A component that throws from its per-frame step once, in the frame given.
class Faulty : public engine::Component {
 public:
  void (*raise)() = nullptr;
  int updates = 0;

 protected:
  void onUpdate() override {
    if (++updates == 2) raise();
  }
};

class Counter : public engine::Component {
 public:
  int updates = 0;

 protected:
  void onUpdate() override { ++updates; }
};

engine::Routine throwsAfterAFrame(void (*raise)(), int& steps) {
  ++steps;
  co_await engine::NextFrame{};
  ++steps;
  raise();
  ++steps;
}

engine::Routine countsFrames(int& frames) {
  for (;;) {
    co_await engine::NextFrame{};
    ++frames;
  }
}

// A tween after the failure still moves: the runner is not stuck inside an update.
void expectTweensStillMove(TestEngine& t) {
  engine::Transform& mover = t.scene().createObject("mover").transform();
  engine::tween::moveTo(mover, {6, 0, 0}, 0.5f).setEase(engine::Ease::Linear);
  t.frames(15);  // half of its 30 frames
  EXPECT_NEAR(mover.position().x, 3.0f, 0.01f);
}

TEST(GuardedCall, AComponentStepThatThrowsIsLoggedAndTheOthersGoOn) {
  for (const Throw& kind : kThrows) {
    SCOPED_TRACE(kind.name);
    TestEngine t;
    CaptureSink log;
    Faulty& faulty = t.scene().createObject("faulty").addComponent<Faulty>();
    faulty.raise = kind.raise;
    Counter& counter = t.scene().createObject("counter").addComponent<Counter>();
    t.frames(4);
    EXPECT_EQ(faulty.updates, 4) << "a step that threw runs again next frame";
    EXPECT_EQ(counter.updates, 4);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], std::string("onUpdate of 'faulty' ") + kind.logged);
    EXPECT_EQ(log.entries().back().context, "faulty");
    expectTweensStillMove(t);
  }
}

TEST(GuardedCall, ARoutineThatThrowsEndsAndTheOthersGoOn) {
  for (const Throw& kind : kThrows) {
    SCOPED_TRACE(kind.name);
    TestEngine t;
    CaptureSink log;
    Counter& host = t.scene().createObject("host").addComponent<Counter>();
    int steps = 0, frames = 0;
    host.startRoutine(throwsAfterAFrame(kind.raise, steps));
    host.startRoutine(countsFrames(frames));
    t.frames(5);
    EXPECT_EQ(steps, 2) << "the routine ended where it threw";
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(t.engine.routines().runningCount(), 1u);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], std::string("a routine of 'host' ") + kind.logged);
    expectTweensStillMove(t);
  }
}

TEST(GuardedCall, ATweenCallbackThatThrowsLeavesTheRunnerWorking) {
  for (const Throw& kind : kThrows) {
    SCOPED_TRACE(kind.name);
    TestEngine t;
    CaptureSink log;
    int later = 0;
    engine::tween::delayedCall(t.engine, 0.1f, kind.raise);
    engine::tween::delayedCall(t.engine, 0.1f, [&] { ++later; });
    t.frames(8);
    EXPECT_EQ(later, 1) << "the call after the failed one in the same frame still ran";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], std::string("a tween's on-complete callback ") + kind.logged);
    expectTweensStillMove(t);
    EXPECT_EQ(log.errors().size(), 1u) << "no later frame complains of an update inside a callback";
  }
}

TEST(GuardedCall, AValueSetterThatThrowsKillsItsTweenOnly) {
  TestEngine t;
  CaptureSink log;
  bool killed = false;
  engine::tween::to(t.engine, [] { return 0.0f; }, [](float) { throw 42; }, 1.0f, 1.0f).onKill([&] { killed = true; });
  t.frames(3);
  EXPECT_TRUE(killed);
  EXPECT_EQ(log.errors(), std::vector<std::string>{"a tween threw: unknown exception"});
  expectTweensStillMove(t);
}

TEST(GuardedCall, AScopedFlagIsPutBackWhenItsScopeIsLeftByAThrow) {
  bool flag = false;
  EXPECT_FALSE(engine::guardedCall("a test", nullptr, [&] {
    const engine::ScopedFlag set(flag);
    EXPECT_TRUE(flag);
    throw 42;
  }));
  EXPECT_FALSE(flag);
}

}  // namespace
