// The log: three levels, an optional context object, the stderr sink and the capture sink.

#include <gtest/gtest.h>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::LogEntry;
using engine::LogLevel;

TEST(Log, CaptureSinkRecordsLevelsMessagesAndContext) {
  // The engine and the board are made before the sink, so nothing logged while they are built can
  // disturb the count of three.
  testing_support::TestEngine t;
  engine::SceneObject& board = t.scene().createObject("Board");
  CaptureSink log;
  engine::log::info("built");
  engine::log::warning("slow", &board);
  engine::log::error("missing piece", &board);
  ASSERT_EQ(log.entries().size(), 3u);
  // A message without an object has an empty context; with one, the entry holds the object's name
  // as text.
  EXPECT_EQ(log.entries()[0].context, "");
  EXPECT_EQ(log.entries()[2].level, LogLevel::Error);
  EXPECT_EQ(log.entries()[2].context, "Board");
  EXPECT_EQ(log.infos(), std::vector<std::string>{"built"});
  EXPECT_EQ(log.warnings(), std::vector<std::string>{"slow"});
  EXPECT_TRUE(log.contains(LogLevel::Error, "piece"));
  EXPECT_FALSE(log.contains(LogLevel::Warning, "piece"));
}

TEST(Log, CaptureSinksNestAndRestoreTheSinkBefore) {
  // The address is kept, because the sink at the end must be the very same object and not just one
  // like it.
  engine::LogSink* before = &engine::log::sink();
  {
    CaptureSink outer;
    {
      CaptureSink inner;
      engine::log::info("inner");
      EXPECT_EQ(inner.entries().size(), 1u);
    }
    engine::log::info("outer");
    // Only its own message: what went to the inner sink was not passed on to the outer one.
    EXPECT_EQ(outer.infos(), std::vector<std::string>{"outer"});
  }
  EXPECT_EQ(&engine::log::sink(), before);
}

TEST(Log, OneLineFormat) {
  // The fields are level, message, context and source. An empty one disappears together with its
  // brackets or its "at".
  EXPECT_EQ(engine::log::format(LogEntry{LogLevel::Warning, "slow", "Board", ""}), "[warning] slow (Board)");
  EXPECT_EQ(engine::log::format(LogEntry{LogLevel::Info, "ready", "", ""}), "[info] ready");
  EXPECT_EQ(engine::log::format(LogEntry{LogLevel::Error, "no template", "Board", "game/board/X.cpp:12"}),
            "[error] no template (Board) at game/board/X.cpp:12");
}

// The check returns from this function by itself, so reached grows only when it passes. The test
// below works out the check's line as __LINE__ - 15: adding or removing lines between the check
// and that expectation means changing the 15.
void checkedStep(bool missing, int& reached) {
  PICSTACK_FAIL_IF(missing, nullptr, "the step has no {}; set it in the scene", "template");
  ++reached;
}

TEST(Log, AFailedCheckLogsWithItsFileAndLineAndReturns) {
  CaptureSink log;
  int reached = 0;
  checkedStep(false, reached);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(log.entries().empty());
  checkedStep(true, reached);
  EXPECT_EQ(reached, 1) << "the function returned at the check";
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.entries()[0].message, "the step has no template; set it in the scene");
  EXPECT_EQ(log.entries()[0].source, "tests/engine/core/log_test.cpp:" + std::to_string(__LINE__ - 15));
}

// A check that fails every frame, in the _ONCE form.
int onceStep(bool missing) {
  PICSTACK_FAIL_IF_ONCE_V(missing, 0, nullptr, "the step has no {}; set it in the scene", "camera");
  return 1;
}

TEST(Log, AOnceCheckLogsItsFirstFailureAndCountsTheRestUntilTheCountIsWritten) {
  CaptureSink log;
  EXPECT_EQ(onceStep(false), 1);
  for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(onceStep(true), 0) << "every failure returns";
  ASSERT_EQ(log.entries().size(), 1u) << "one entry for sixty failures";
  EXPECT_EQ(log.entries()[0].message, "the step has no camera; set it in the scene");
  EXPECT_EQ(log.entries()[0].source, "tests/engine/core/log_test.cpp:" + std::to_string(__LINE__ - 10));
  // Of the sixty failures one was written and 59 were only counted. Writing the count also clears
  // it, which is why the second call below adds nothing.
  engine::log::writeTallies();
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[1].message, "'the step has no camera; set it in the scene' happened 59 more times after it was reported");
  EXPECT_EQ(log.entries()[1].source, log.entries()[0].source);
  engine::log::writeTallies();
  EXPECT_EQ(log.entries().size(), 2u) << "a count is written once";
  // A new sink has not seen the fault: its first failure is written to it in full.
  CaptureSink next;
  // The first of these is written although the same check has already reported to the other sink;
  // the second is only counted.
  onceStep(true);
  onceStep(true);
  EXPECT_EQ(next.errors(), std::vector<std::string>{"the step has no camera; set it in the scene"});
}

TEST(Log, AFaultTallyWritesTheFirstOfAKindAndTheCountOfTheRest) {
  CaptureSink log;
  engine::log::FaultTally tally("a bad query parameter");
  int written = 0;
  // count() writes nothing itself: it answers true when the caller should report, here once in
  // 20000, which leaves 19999 unwritten.
  for (int i = 0; i < 20000; ++i)
    if (tally.count()) ++written;
  EXPECT_EQ(written, 1);
  EXPECT_EQ(tally.total(), 20000);
  EXPECT_EQ(tally.unwritten(), 19999);
  tally.writeCount(LogLevel::Warning);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.entries()[0].message, "a bad query parameter happened 19999 more times after it was reported");
  // The total goes on from 20000, but the unwritten count began again at zero, so the next message
  // speaks of 1 and uses the singular "time".
  tally.count();
  tally.writeCount();
  EXPECT_EQ(log.entries().size(), 2u) << "one more is counted and told anew";
  EXPECT_NE(log.entries()[1].message.find("1 more time after"), std::string::npos) << log.entries()[1].message;
}

TEST(Log, StderrSinkWritesTheFormattedLine) {
  ::testing::internal::CaptureStderr();
  // The sink is called directly, without being installed. It adds the newline, which the formatted
  // text does not have.
  engine::StderrSink().write(LogEntry{LogLevel::Error, "no level file", "", ""});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] no level file\n");
}

}  // namespace
