/*
 * Checks how floats become text: a form independent of locale that reads back as the same float, a
 * plain integer form, and a form that takes its decimal mark from a locale. Tests of the current
 * locale replace the global one through a guard, which puts the old one back at scope end.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "framework/utility/NumberText.h"
#include "tests/framework/utility/locale_guard.h"

namespace {

using tq::vorn::framework::utility::NumberText;

struct TextCase {
  float value;
  const char* text;
};

TEST(NumberText, InvariantIsTheShortestRoundTripText) {
  // Exponents take over below 0.0001 and from 1e15 upwards, with a sign and at least two digits:
  // 0.00001 becomes 1E-05.
  const TextCase cases[] = {
      {0.5f, "0.5"},
      {1.0f, "1"},
      {11.0f / 12.0f, "0.9166667"},
      {0.1f, "0.1"},
      {-2.25f, "-2.25"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {999.5f, "999.5"},
      {1024.0f, "1024"},
      {16777216.0f, "16777216"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1e14f, "100000000000000"},
      {1e15f, "1E+15"},
      {1.5e20f, "1.5E+20"},
      {3.4028235e38f, "3.4028235E+38"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText::Invariant(c.value), c.text) << c.text;
}

TEST(NumberText, InvariantTextReadsBackAsTheSameFloat) {
  for (float v : {0.3f, 1.0f / 3.0f, 123456.79f, 7.0e-5f, 2.5e-12f, 6.02e23f, -0.9166667f}) {
    const std::string text = NumberText::Invariant(v);
    float back = 0;
    // from_chars ignores the global locale, so this check needs no guard.
    std::from_chars(text.data(), text.data() + text.size(), back, std::chars_format::general);
    EXPECT_EQ(back, v) << text;
  }
}

TEST(NumberText, IntegralIsAPlainInteger) {
  EXPECT_EQ(NumberText::Integral(25.0f), "25");
  EXPECT_EQ(NumberText::Integral(-3.0f), "-3");
  // The float nearest 1e11 is exactly 99999997952; the expected text is its shortest digits filled
  // up with zeros.
  EXPECT_EQ(NumberText::Integral(1e11f), "100000000000");
  EXPECT_EQ(NumberText::Integral(-0.0f), "0");
  // The fraction is cut off, not rounded.
  EXPECT_EQ(NumberText::Integral(2.75f), "2");
}

TEST(NumberText, ClassicLocaleUsesAPoint) {
  EXPECT_EQ(NumberText::InLocale(0.25f, std::locale::classic()), "0.25");
  testing_support::GlobalLocaleGuard guard(std::locale::classic());
  EXPECT_EQ(NumberText::InCurrentLocale(999.5f), "999.5");
  EXPECT_EQ(NumberText::InCurrentLocale(1234567.0f), "1234567");
}

TEST(NumberText, CurrentLocaleDecimalCommaButNoGrouping) {
  testing_support::GlobalLocaleGuard guard(testing_support::CommaLocale());
  EXPECT_EQ(NumberText::InCurrentLocale(999.5f), "999,5");
  // The locale also defines grouping by three, but just its decimal mark is used.
  EXPECT_EQ(NumberText::InCurrentLocale(1234567.0f), "1234567");
  EXPECT_EQ(NumberText::InCurrentLocale(2.5e20f), "2,5E+20");
  EXPECT_EQ(NumberText::Invariant(999.5f), "999.5");
}

}  // namespace
