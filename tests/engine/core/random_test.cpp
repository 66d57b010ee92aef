// Random numbers: the process-wide integer range and seeded generators.

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/random.h"

namespace {

using engine::SeededRandom;

TEST(Random, SameSeedGivesTheSameSequence) {
  SeededRandom a(1234), b(1234), c(1235);
  // Single draws of generators with different seeds may coincide, so one difference in 100 draws
  // is enough for c, while b must match a at each step.
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs = differs || x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeIsMaxExclusiveAndReachesEveryValue) {
  SeededRandom r(7);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int x = r.range(-3, 3);
    ASSERT_GE(x, -3);
    ASSERT_LT(x, 3);
    seen.insert(x);
  }
  // The values from -3 to 2 make six; the fixed seed keeps the outcome the same on each run.
  EXPECT_EQ(seen.size(), 6u);
  // An empty or reversed range gives its lower bound instead of failing.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    // This range is wider than an int can hold, so computing max - min in int would overflow.
    const int wide = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(Random, FloatsStayInTheirRanges) {
  SeededRandom r(99);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.value01();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    const float f = r.range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    // Unlike value01 and the integer range, the upper bound itself is allowed here.
    ASSERT_LE(f, 2.0f);
  }
}

TEST(Random, GlobalSourceIsRepeatableAfterReseeding) {
  engine::random::seedGlobal(42);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(engine::random::range(0, 100));
  engine::random::seedGlobal(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(engine::random::range(0, 100), first[static_cast<std::size_t>(i)]);
}

}  // namespace
