#include <gtest/gtest.h>

#include <limits>
#include <locale>

#include "framework/utility/AbbrevationUtility.h"
#include "tests/framework/utility/locale_guard.h"

namespace {

using tq::vorn::framework::utility::AbbrevationUtility;

struct Case {
  float number;
  const char* text;
};

TEST(AbbrevationUtility, RoundingTable) {
  testing_support::GlobalLocaleGuard guard(std::locale::classic());
  const Case cases[] = {
      {999.0f, "999"},
      {999.5f, "999.5"},  // below every threshold: the number's own text
      {1000.0f, "1.0K"},
      {1049.0f, "1.0K"},
      {1050.0f, "1.0K"},  // half a tenth goes to the even 0
      {1150.0f, "1.2K"},
      {1250.0f, "1.2K"},
      {1350.0f, "1.4K"},
      {1949.0f, "1.9K"},
      {1950.0f, "1.9K"},  // the tenth never carries into the whole part
      {1999.0f, "1.9K"},
      {25000.0f, "25.0K"},
      {999999.0f, "999.9K"},
      {1000000.0f, "1.0M"},
      {2350000.0f, "2.4M"},
      {1000000000.0f, "1.0B"},
      {1500000000.0f, "1.5B"},
      {9.5e9f, "9.5B"},   // 9e9 is not a float: the whole part must not lose a unit
      {5e11f, "499.9B"},  // 5e11 is 499999997952 in single precision
      {2.5e9f, "2.5B"},
      {1e12f, "999.9B"},  // a trillion is not exact in single precision
      {1024e9f, "1024.0B"},  // B is the largest suffix; the whole part grows
      {0.0f, "0"},
      {12.5f, "12.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text) << c.number;
}

TEST(AbbrevationUtility, EveryRemainderFrom950GivesNine) {
  for (int rem = 950; rem < 1000; ++rem)
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(static_cast<float>(7000 + rem)), "7.9K") << rem;
}

TEST(AbbrevationUtility, NegativeNumbersCarryTheSignOnTheWholePart) {
  testing_support::GlobalLocaleGuard guard(std::locale::classic());
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(-1500.0f), "-1.5K");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(-1999.0f), "-1.9K");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(-2000000.0f), "-2.0M");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(-999.0f), "-999");
}

TEST(AbbrevationUtility, NotANumberAndInfinitiesReadAsThemselves) {
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(AbbrevationUtility, SmallNumbersFollowTheCurrentLocaleButTheSeparatorDoesNot) {
  testing_support::GlobalLocaleGuard guard(testing_support::CommaLocale());
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(999.5f), "999,5");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(1250000.0f), "1.2M");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(25000.0f), "25.0K");
}

}  // namespace
