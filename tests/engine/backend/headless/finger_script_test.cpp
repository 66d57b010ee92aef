// Scripted fingers for tests and the autoplay, laid out frame by frame.

#include <gtest/gtest.h>

#include "engine/backend/headless/finger_script.h"
#include "engine/core/log.h"

namespace {

TEST(FingerScript, RefusesStepsOutOfOrder) {
  engine::CaptureSink log;
  engine::FingerScript script;
  script.moveTo({1, 1}).up().down({5, 5}).down({6, 6});
  EXPECT_EQ(script.frameCount(), 1);
  EXPECT_EQ(log.errors().size(), 3u);
}

}  // namespace
