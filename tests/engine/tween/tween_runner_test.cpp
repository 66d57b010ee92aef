// The tween life: when tweens start and end, the order of their callbacks, killing, and callbacks
// that kill and make tweens while the runner walks its list.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/time/frame_clock.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenState;
namespace tween = engine::tween;

// The frame counts below are durations divided by this step of 1/60 s: 0.1 s is 6 frames, 0.2 s is
// 12, 0.5 s is 30.
constexpr float kStep = engine::FrameClock::kStep;

class TweenRunnerTest : public ::testing::Test {
 protected:
  engine::Transform& object(const char* name = "o") { return te.scene().createObject(name).transform(); }
  engine::TweenRunner& runner() { return te.engine.tweens(); }
  // A tween that records its callbacks in log_ under a name.
  Tween recorded(Tween t, const std::string& name) {
    // The lambdas hold their own copy of the name, since the argument is gone by the time they
    // run. The setters return the handle, so a test can chain more settings or set a callback
    // again.
    return t.onComplete([this, name] { log_.push_back(name + ".complete"); })
        .onKill([this, name] { log_.push_back(name + ".kill"); });
  }

  testing_support::TestEngine te;
  // Destroyed before te, as members go in reverse order. Tweens still alive at that point hold
  // callbacks that write here, which works because tearing down the engine runs no callbacks; the
  // TweenRunnerLifetime test at the end checks that.
  std::vector<std::string> log_;
};

TEST_F(TweenRunnerTest, StartsInTheFrameAfterItIsMadeAndEndsOnTime) {
  engine::Transform& t = object();
  Tween move = tween::moveTo(t, {1, 0, 0}, 0.2f).setEase(Ease::Linear);
  EXPECT_EQ(move.state(), TweenState::Waiting);
  EXPECT_EQ(t.position().x, 0.0f);

  te.frame();
  EXPECT_EQ(move.state(), TweenState::Running);
  // The first frame already moves the object: one step of 1/60 s out of 0.2 s is a twelfth of the
  // way, about 0.083.
  EXPECT_NEAR(t.position().x, kStep / 0.2f, 1e-5f);

  te.frames(10);
  EXPECT_TRUE(move.isActive());
  te.frame();  // the twelfth frame covers 0.2 s
  EXPECT_EQ(move.state(), TweenState::Completed);
  EXPECT_EQ(t.position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(runner().activeCount(), 0u);
}

TEST_F(TweenRunnerTest, ATweenMadeDuringAFrameFirstMovesInTheNextOne) {
  engine::Transform& b = object("b");
  Tween second;
  // A call with no delay fires in the next frame, so its callback adds the move while the runner
  // is walking its list. The new tween has to wait out that pass, otherwise it would gain a step
  // in the frame that made it.
  tween::delayedCall(te.engine, 0.0f, [&] { second = tween::moveTo(b, {1, 0, 0}, 1.0f).setEase(Ease::Linear); });
  te.frame();
  ASSERT_EQ(second.state(), TweenState::Waiting);
  EXPECT_EQ(b.position().x, 0.0f);
  te.frame();
  EXPECT_NEAR(b.position().x, kStep, 1e-5f);
}

TEST_F(TweenRunnerTest, TakesItsStartValueWhenTheDelayHasPassed) {
  engine::Transform& t = object();
  // Half a second of delay is 30 frames, and the move itself then takes 60 more.
  tween::moveTo(t, {10, 0, 0}, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
  te.frames(10);
  EXPECT_EQ(t.position().x, 0.0f);
  t.setPosition({5, 0, 0});  // moved during the delay: the tween starts from here
  te.frames(20);             // the delay has passed at frame 30
  EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
  // Another 30 frames are half of the one-second move, so x is halfway from 5 to 10. Had the start
  // been taken when the tween was made, x would be 5 here.
  te.frames(30);
  EXPECT_NEAR(t.position().x, 7.5f, 1e-3f);
}

// One way for a tween of 0.5 s to end. It takes 30 frames to run out, so the first case runs 29
// and lets the ending itself be the thirtieth.
struct EndCase {
  const char* name;
  int framesBefore;  // frames run before the ending
  enum { RunOut, Kill, KillCompleting } how;
  std::vector<std::string> callbacks;  // seen from the ending on
  float endX;                          // negative: somewhere between start and end
  TweenState state;
};

TEST_F(TweenRunnerTest, CallbackOrderForEachWayOfEnding) {
  const std::vector<EndCase> cases = {
      {"runs out", 29, EndCase::RunOut, {"update", "complete", "kill"}, 1.0f, TweenState::Completed},
      {"killed", 3, EndCase::Kill, {"kill"}, -1.0f, TweenState::Killed},
      {"killed completing", 3, EndCase::KillCompleting, {"complete", "kill"}, 1.0f, TweenState::Completed},
      {"killed before it starts", 0, EndCase::Kill, {"kill"}, 0.0f, TweenState::Killed},
      {"completed before it starts", 0, EndCase::KillCompleting, {"complete", "kill"}, 1.0f, TweenState::Completed},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case, so x starts at 0 again and the ended tween of the case before
    // has nothing to do with it.
    engine::Transform& t = object();
    std::vector<std::string> seen;
    Tween move = tween::moveTo(t, {1, 0, 0}, 0.5f)
                     .onUpdate([&] { seen.push_back("update"); })
                     .onComplete([&] { seen.push_back("complete"); })
                     .onKill([&] { seen.push_back("kill"); });
    te.frames(c.framesBefore);
    // Drops the updates of the frames before the ending, leaving the list to hold just what the
    // ending causes.
    seen.clear();
    // Running out needs one more frame, while kill() calls back before it returns. A completing
    // kill puts the object at its end value without an update callback, which is why its expected
    // list starts with "complete".
    if (c.how == EndCase::RunOut) te.frame();
    else move.kill(c.how == EndCase::KillCompleting);
    EXPECT_EQ(seen, c.callbacks);
    EXPECT_EQ(move.state(), c.state);
    if (c.endX >= 0.0f) {
      EXPECT_EQ(t.position().x, c.endX);
    } else {
      EXPECT_GT(t.position().x, 0.0f);
      EXPECT_LT(t.position().x, 1.0f);
    }

    // The handle is inert now: nothing runs again and settings change nothing.
    seen.clear();
    move.kill(true);
    move.setEase(Ease::InBack).setDelay(1.0f);
    // Forty frames are more than the 30 the tween lasts, so a tween revived by the calls above
    // would have shown itself by now.
    te.frames(40);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(move.state(), c.state);
  }
}

TEST_F(TweenRunnerTest, KillingByTargetAlsoCatchesTweensWhoseIdIsTheTarget) {
  engine::Transform& piece = object("piece");
  engine::Transform& holder = object("holder");
  engine::Transform& other = object("other");
  recorded(tween::moveTo(piece, {1, 0, 0}, 1.0f), "byTarget");
  // An id may be an object or an integer. This tween moves other but carries piece as its id, so
  // killing by piece must find it as well.
  recorded(tween::moveTo(other, {1, 0, 0}, 1.0f).setId(&piece), "byObjectId");
  recorded(tween::moveTo(holder, {1, 0, 0}, 1.0f).setId(7), "integerId");
  Tween untouched = recorded(tween::moveTo(other, {2, 0, 0}, 1.0f), "untouched");

  EXPECT_EQ(runner().killTarget(&piece), 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"byTarget.kill", "byObjectId.kill"}));
  EXPECT_EQ(runner().killTarget(nullptr), 0) << "tweens without a target are not caught by a null target";
  // The holder is the target of the tween with id 7, but killId() compares ids and does not look
  // at targets.
  EXPECT_EQ(runner().killId(&holder), 0) << "an object id never equals an integer id";

  log_.clear();
  EXPECT_EQ(runner().killId(7, true), 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"integerId.complete", "integerId.kill"}));
  EXPECT_EQ(holder.position().x, 1.0f);
  EXPECT_EQ(runner().killId(7), 0) << "killing what is already gone does nothing";
  // It shares its target with the tween killed through its object id, so a match by id must not
  // spread to other tweens on the same object.
  EXPECT_TRUE(untouched.isActive());
  EXPECT_EQ(untouched.target(), &other);
}

TEST_F(TweenRunnerTest, KillAllFromInsideAnOnKillEndsEveryTweenOnce) {
  engine::Transform& t = object();
  std::vector<Tween> made;
  for (int i = 0; i < 4; ++i) made.push_back(recorded(tween::moveTo(t, {1, 0, 0}, 1.0f), std::to_string(i)));
  // Setting the callback again replaces the one from recorded(), so this lambda has to log
  // "1.kill" itself. The nested killAll() runs while the outer one is between tweens 1 and 2.
  made[1].onKill([&] {
    log_.push_back("1.kill");
    EXPECT_EQ(runner().killAll(), 2);  // 2 and 3; 0 has ended and 1 is ending
  });
  te.frames(2);
  // Both calls count just the tweens they ended themselves: 2 here and 2 in the nested call make
  // the 4. Counting a tween twice, or running its on-kill twice, would show in the number or in
  // the log.
  EXPECT_EQ(runner().killAll(), 2);  // 0 and 1 by this call, the rest by the nested one
  EXPECT_EQ(log_, (std::vector<std::string>{"0.kill", "1.kill", "2.kill", "3.kill"}));
  for (const Tween& m : made) EXPECT_EQ(m.state(), TweenState::Killed);
  te.frame();
  EXPECT_EQ(runner().activeCount(), 0u);
}

TEST_F(TweenRunnerTest, CallbacksDuringTheUpdateMayKillAndStartTweens) {
  engine::Transform& a = object("a");
  engine::Transform& b = object("b");
  engine::Transform& c = object("c");
  Tween follow;
  // Ends in its first frame, kills all from its on-kill (reaching "later" before it updates) and
  // starts a follow-up that the kill must not catch.
  recorded(tween::moveTo(a, {1, 0, 0}, 0.0f), "first").onKill([&] {
    log_.push_back("first.kill");
    runner().killAll();
    follow = recorded(tween::moveTo(b, {1, 0, 0}, 0.1f), "follow");
  });
  Tween later = recorded(tween::moveTo(c, {1, 0, 0}, 1.0f), "later");
  te.frame();
  EXPECT_EQ(log_, (std::vector<std::string>{"first.complete", "first.kill", "later.kill"}));
  EXPECT_EQ(c.position().x, 0.0f) << "a tween killed earlier in the pass is never updated";
  EXPECT_EQ(later.state(), TweenState::Killed);
  ASSERT_EQ(follow.state(), TweenState::Waiting);

  // A tween that kills itself from its own update goes no further.
  log_.clear();
  int updates = 0;
  // Declared before it is assigned because the lambda refers to it. That works since no update
  // runs until the next frame, when the handle has been filled in.
  Tween self;
  self = recorded(tween::localMoveTo(a, {0, 5, 0}, 1.0f), "self").onUpdate([&] {
    ++updates;
    self.kill();
  });
  // Six frames are the 0.1 s of the follow-up, which ends in the last of them. The self-killing
  // tween was made later but ends in the first of them, so its kill is logged first.
  te.frames(6);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"self.kill", "follow.complete", "follow.kill"}));
  EXPECT_EQ(b.position().x, 1.0f);
}

TEST_F(TweenRunnerTest, ADestroyedTargetDropsTheTweenAndStillRunsOnKill) {
  engine::SceneObject& doomed = te.scene().createObject("doomed");
  std::vector<std::string> seen;
  Tween move = tween::moveTo(doomed.transform(), {1, 0, 0}, 1.0f)
                   .onUpdate([&] { seen.push_back("update"); })
                   .onKill([&] { seen.push_back("kill"); });
  te.frames(2);
  doomed.destroy();
  te.frame();  // still exists during this frame's update; gone at its end
  // Forgets the updates made while the object still existed, so the next frame must show the kill
  // alone, with no update on a target that is gone.
  seen.clear();
  te.frame();
  EXPECT_EQ(seen, std::vector<std::string>{"kill"});
  EXPECT_EQ(move.state(), TweenState::Killed);
  EXPECT_EQ(runner().activeCount(), 0u);
  EXPECT_EQ(runner().killTarget(move.target()), 0);
}

TEST_F(TweenRunnerTest, TimeScaleZeroStopsScaledTweensOnly) {
  engine::Transform& scaled = object("scaled");
  engine::Transform& unscaled = object("unscaled");
  int scaledCalls = 0, unscaledCalls = 0;
  tween::delayedCall(te.engine, 0.5f, [&] { ++scaledCalls; });
  tween::delayedCall(te.engine, 0.5f, [&] { ++unscaledCalls; }).setUnscaledTime();
  tween::moveTo(scaled, {1, 0, 0}, 1.0f);
  tween::moveTo(unscaled, {1, 0, 0}, 1.0f).setUnscaledTime();
  // Set before the first frame, so the scaled tweens get no time at all and their object stays
  // exactly at 0.
  te.engine.time().setTimeScale(0.0f);
  // One second of unscaled time: the unscaled call is due at frame 30 and the unscaled move ends
  // at frame 60.
  te.frames(60);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(unscaledCalls, 1);
  EXPECT_EQ(scaled.position().x, 0.0f);
  EXPECT_EQ(unscaled.position().x, 1.0f);

  te.engine.time().setTimeScale(1.0f);
  // Half a second at scale 1 is just what the scaled call still needs, as the stopped frames gave
  // it nothing. The unscaled call has already fired and must not fire again.
  te.frames(30);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(unscaledCalls, 1);
}

TEST_F(TweenRunnerTest, DelayedCallFiresOnceAfterItsDelayOrAtOnceWhenCompleted) {
  int calls = 0;
  Tween call = tween::delayedCall(te.engine, 0.5f, [&] { ++calls; });
  te.frames(29);
  EXPECT_EQ(calls, 0);
  te.frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(call.isCompleted());

  Tween early = tween::delayedCall(te.engine, 5.0f, [&] { ++calls; }).setId(42);
  Tween dropped = tween::delayedCall(te.engine, 5.0f, [&] { ++calls; }).setId(42);
  // Completing a delayed call runs it at once instead of dropping it, so the count goes to 2
  // without a frame.
  early.kill(true);
  EXPECT_EQ(calls, 2);
  // Only the second call is left under this id. A kill without completing discards it, and 400
  // frames, about 6.7 s, go well past its 5 s delay to prove it.
  runner().killId(42);
  te.frames(400);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(dropped.state(), TweenState::Killed);
}

TEST_F(TweenRunnerTest, MisuseIsLoggedAndTheFrameGoesOn) {
  engine::CaptureSink capture;
  engine::Transform& t = object();
  // A negative duration is logged as an error and then acts like zero: the tween completes in its
  // first frame at the end value.
  Tween negative = tween::moveTo(t, {1, 0, 0}, -1.0f);
  tween::delayedCall(te.engine, 0.0f, [] { throw std::runtime_error("boom"); });
  // The exception must stop inside the runner. If it left this call, the test would fail here,
  // before the two errors are counted: one for the duration and one for the throw.
  te.frame();
  EXPECT_TRUE(negative.isCompleted());
  EXPECT_EQ(t.position().x, 1.0f);
  ASSERT_EQ(capture.errors().size(), 2u);
  EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "duration -1"));
  EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "a tween's on-complete callback threw: boom"));
}

TEST(TweenRunnerLifetime, HandlesOutliveTheEngineAsInertKilledTweens) {
  Tween kept;
  int kills = 0;
  {
    // The engine lives in this inner scope so that it is destroyed while the handle outside is
    // still held.
    testing_support::TestEngine te;
    kept = tween::moveTo(te.scene().createObject("o").transform(), {1, 0, 0}, 1.0f).onKill([&] { ++kills; });
    te.frame();
  }
  EXPECT_EQ(kept.state(), TweenState::Killed);
  kept.kill(true);
  kept.setEase(Ease::Linear);
  EXPECT_EQ(kills, 0) << "callbacks do not run once the scene they would touch is gone";
  // A handle that was never given a tween reads as killed too, so its state can be asked without
  // checking first.
  EXPECT_EQ(Tween().state(), TweenState::Killed);
}

}  // namespace
