// Digests: the published FNV-1a 64 values, and every byte counts.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/digest.h"

namespace {

TEST(Digest, KnownValuesOfFnv1a64) {
  // The reference values of the FNV authors' test suite.
  EXPECT_EQ(engine::fnv1a64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(engine::fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(engine::fnv1a64("foobar"), 0x85944171f73967e8ULL);
  EXPECT_EQ(engine::digestOf("a"), "fnv1a64:af63dc4c8601ec8c");
  // A byte above 127 is taken as it is, not widened with its sign.
  EXPECT_EQ(engine::fnv1a64(std::string("\xff\0", 2)), 0x0a99a607b6f60beaULL);
  EXPECT_EQ(engine::digestOf(""), "fnv1a64:cbf29ce484222325");
}

TEST(Digest, BytesAboveSevenBitsAndZerosCount) {
  const std::string with = std::string("level\0\xff", 7);
  EXPECT_NE(engine::digestOf(with), engine::digestOf("level"));
  EXPECT_NE(engine::digestOf(with), engine::digestOf(std::string("level\0\xfe", 7)));
  // One space more is another file.
  EXPECT_NE(engine::digestOf("{\"Type\": 0}"), engine::digestOf("{\"Type\":  0}"));
}

}  // namespace
