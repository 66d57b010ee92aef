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

// The capture sink is made after the board, so the three entries counted are the ones logged here.
// A context object is recorded by its name, "Board", and a call without one leaves the context
// empty.
TEST(Log, CaptureSinkRecordsLevelsMessagesAndContext) {
  testing_support::TestEngine t;
  engine::SceneObject& board = t.scene().createObject("Board");
  CaptureSink log;
  engine::log::info("built");
  engine::log::warning("slow", &board);
  engine::log::error("missing piece", &board);
  ASSERT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(log.entries()[0].context, "");
  EXPECT_EQ(log.entries()[2].level, LogLevel::Error);
  EXPECT_EQ(log.entries()[2].context, "Board");
  EXPECT_EQ(log.infos(), std::vector<std::string>{"built"});
  EXPECT_EQ(log.warnings(), std::vector<std::string>{"slow"});
  EXPECT_TRUE(log.contains(LogLevel::Error, "piece"));
  EXPECT_FALSE(log.contains(LogLevel::Warning, "piece"));
}

// A capture sink takes over the log while it lives and puts the earlier sink back when it goes, so
// nested ones must end in reverse order. A message goes to the innermost sink alone: outer never
// sees "inner".
TEST(Log, CaptureSinksNestAndRestoreTheSinkBefore) {
  engine::LogSink* before = &engine::log::sink();
  {
    CaptureSink outer;
    {
      CaptureSink inner;
      engine::log::info("inner");
      EXPECT_EQ(inner.entries().size(), 1u);
    }
    engine::log::info("outer");
    EXPECT_EQ(outer.infos(), std::vector<std::string>{"outer"});
  }
  EXPECT_EQ(&engine::log::sink(), before);
}

// An empty context or source drops out together with its parentheses or its " at ", so no stray
// separators remain.
TEST(Log, OneLineFormat) {
  EXPECT_EQ(engine::log::format(LogEntry{LogLevel::Warning, "slow", "Board", ""}), "[warning] slow (Board)");
  EXPECT_EQ(engine::log::format(LogEntry{LogLevel::Info, "ready", "", ""}), "[info] ready");
  EXPECT_EQ(engine::log::format(LogEntry{LogLevel::Error, "no template", "Board", "game/board/X.cpp:12"}),
            "[error] no template (Board) at game/board/X.cpp:12");
}

void checkedStep(bool missing, int& reached) {
  // The macro leaves the function when its condition is true, so reached tells whether the step
  // went on. The test below expects this line's number as its own __LINE__ minus 15: adding or
  // removing a line between the two breaks it unless that number changes too.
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

TEST(Log, StderrSinkWritesTheFormattedLine) {
  ::testing::internal::CaptureStderr();
  // The sink is written to directly, so the log's current sink plays no part. The sink itself ends
  // the line.
  engine::StderrSink().write(LogEntry{LogLevel::Error, "no level file", "", ""});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] no level file\n");
}

}  // namespace
