/*
 * Checks conversion between RGB colours and hue, saturation, brightness and alpha, then blending,
 * text form, equality and hashing. Hue is a fraction of the circle: 1/3 is green, and both 0 and 1
 * are red. Tables drive the two static conversions, and a round trip through the constructor and
 * the member function ties them together. Tests that compare decimal text set the global locale
 * through a guard first, because the text form follows it.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "framework/utility/HSBColor.h"
#include "tests/framework/utility/locale_guard.h"

namespace {

using engine::Color;
using tq::vorn::framework::utility::HSBColor;

struct FromColorCase {
  const char* name;
  Color color;
  HSBColor hsb;
};

TEST(HSBColor, FromColorTable) {
  // Hues are written as degrees times 1/360 in single precision. Half red shows the rest: maximum
  // 0.5 and minimum 0.25 give brightness 0.5 and saturation 0.25 / 0.5 = 0.5, while alpha 2 passes
  // unclamped. When the largest channel is not above zero, hue, saturation and brightness are all
  // 0.
  const FromColorCase cases[] = {
      {"red", {1, 0, 0, 1}, {0.0f, 1, 1, 1}},
      {"green", {0, 1, 0, 1}, {120 * 0.0027777778f, 1, 1, 1}},
      {"blue", {0, 0, 1, 1}, {240 * 0.0027777778f, 1, 1, 1}},
      {"yellow: green wins the tie with red", {1, 1, 0, 1}, {60 * 0.0027777778f, 1, 1, 1}},
      {"magenta: blue wins the tie with red", {1, 0, 1, 1}, {300 * 0.0027777778f, 1, 1, 1}},
      {"rose", {1, 0, 0.5f, 1}, {330 * 0.0027777778f, 1, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 0.25f}, {0, 0, 0.5f, 0.25f}},
      {"black", {0, 0, 0, 1}, {0, 0, 0, 1}},
      {"negative is black", {-0.5f, -1, -0.2f, 0.5f}, {0, 0, 0, 0.5f}},
      {"half red", {0.5f, 0.25f, 0.25f, 2}, {0, 0.5f, 0.5f, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(HSBColor::FromColor(c.color), c.hsb) << c.name;
  // The same hues against plain fractions, independent of the factor used in the table: 330 / 360
  // is 0.9167 and 120 / 360 is 1/3.
  EXPECT_NEAR(HSBColor::FromColor({1, 0, 0.5f, 1}).h, 0.9167f, 1e-4f);
  EXPECT_NEAR(HSBColor::FromColor({0, 1, 0, 1}).h, 1.0f / 3.0f, 1e-6f);
}

struct ToColorCase {
  const char* name;
  HSBColor hsb;
  Color color;
};

TEST(HSBColor, ToColorTable) {
  // Hue 1 is 360 degrees and still counts as red, but 1.2 is 432 degrees, beyond the last sixth,
  // and gives black. Hue -0.1 is -36 degrees: green would come out negative and is clamped to 0.
  // With zero saturation the hue has no effect.
  const ToColorCase cases[] = {
      {"red", {0, 1, 1, 1}, {1, 0, 0, 1}},
      {"yellow", {1.0f / 6, 1, 1, 1}, {1, 1, 0, 1}},
      {"cyan", {0.5f, 1, 1, 0.5f}, {0, 1, 1, 0.5f}},
      {"hue 1 is red", {1, 1, 1, 1}, {1, 0, 0, 1}},
      {"zero saturation is grey", {0.7f, 0, 0.25f, 1}, {0.25f, 0.25f, 0.25f, 1}},
      {"grey above 1 is clamped to white, alpha is not", {0.3f, 0, 3, 4}, {1, 1, 1, 4}},
      {"hue above 360 degrees is black", {1.2f, 1, 1, 1}, {0, 0, 0, 1}},
      {"negative hue clamps green", {-0.1f, 1, 1, 1}, {1, 0, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(HSBColor::ToColor(c.hsb), c.color) << c.name;

  for (const Color& c : {Color{0.2f, 0.6f, 0.4f, 1}, Color{0.9f, 0.1f, 0.7f, 0.3f}, Color{0.3f, 0.3f, 0.8f, 1}}) {
    // Uses the converting constructor and the member form, where the table used the static one.
    // Colour channels may pick up rounding on the way; alpha is passed through and must match.
    const Color back = HSBColor(c).ToColor();
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
    EXPECT_EQ(back.a, c.a);
  }
}

// Inside each sixth of the circle one channel is interpolated; at 30 degrees past the sixth's start
// it stands half-way between min and max (here min 0.4, max 0.8: brightness 0.8, saturation 0.5).
TEST(HSBColor, ToColorInsideEverySixthOfTheCircle) {
  struct Case {
    float degrees;
    Color color;
  };
  const Case cases[] = {
      {30, {0.8f, 0.6f, 0.4f, 1}},  {90, {0.6f, 0.8f, 0.4f, 1}},  {150, {0.4f, 0.8f, 0.6f, 1}},
      {210, {0.4f, 0.6f, 0.8f, 1}}, {270, {0.6f, 0.4f, 0.8f, 1}}, {330, {0.8f, 0.4f, 0.6f, 1}},
      {15, {0.8f, 0.5f, 0.4f, 1}},  {285, {0.7f, 0.4f, 0.8f, 1}},
  };
  for (const Case& c : cases) {
    // The minimum is 0.8 * (1 - 0.5) = 0.4. At 15 degrees green has risen a quarter of the range,
    // to 0.5; at 285 degrees red is three quarters up, at 0.7.
    const Color got = HSBColor::ToColor({c.degrees / 360.0f, 0.5f, 0.8f, 1});
    EXPECT_NEAR(got.r, c.color.r, 1e-5f) << c.degrees;
    EXPECT_NEAR(got.g, c.color.g, 1e-5f) << c.degrees;
    EXPECT_NEAR(got.b, c.color.b, 1e-5f) << c.degrees;
  }
}

TEST(HSBColor, LerpGoesTheShortWayRoundAndTakesHueFromColouredEnds) {
  // The ends are 324 and 36 degrees. The short way adds 72, so the midpoint is 360 degrees, which
  // is kept as hue 1 and not turned into 0.
  const HSBColor mid = HSBColor::Lerp({0.9f, 1, 1, 1}, {0.1f, 1, 1, 1}, 0.5f);
  EXPECT_NEAR(mid.h, 1.0f, 1e-5f);  // red, not the cyan halfway along the long way
  EXPECT_EQ(HSBColor::ToColor(mid), (Color{1, 0, 0, 1}));

  const HSBColor blend = HSBColor::Lerp({0.2f, 0.4f, 0.5f, 0}, {0.3f, 0.8f, 1, 1}, 0.5f);
  EXPECT_NEAR(blend.h, 0.25f, 1e-6f);
  EXPECT_NEAR(blend.s, 0.6f, 1e-6f);
  EXPECT_NEAR(blend.b, 0.75f, 1e-6f);
  EXPECT_NEAR(blend.a, 0.5f, 1e-6f);
  // A quarter of the way, where a lerp run from the wrong end shows.
  const HSBColor quarter = HSBColor::Lerp({0.2f, 0.4f, 0.5f, 0}, {0.3f, 0.8f, 1, 1}, 0.25f);
  EXPECT_NEAR(quarter.h, 0.225f, 1e-6f);
  EXPECT_NEAR(quarter.s, 0.5f, 1e-6f);
  EXPECT_NEAR(quarter.b, 0.625f, 1e-6f);
  EXPECT_NEAR(quarter.a, 0.25f, 1e-6f);
  EXPECT_NEAR(HSBColor::Lerp({0.9f, 1, 1, 1}, {0.1f, 1, 1, 1}, 0.25f).h, 0.95f, 1e-5f);  // 324 + 72 / 4 degrees

  const HSBColor black{0.7f, 0.9f, 0, 1};
  const HSBColor grey{0.7f, 0, 0.5f, 1};
  const HSBColor colour{0.2f, 0.5f, 1, 1};
  // Black has no meaningful hue or saturation, so both come from the coloured end whichever side
  // it is on. Brightness alone blends here, from 0 and 1 to 0.5.
  EXPECT_EQ(HSBColor::Lerp(black, colour, 0.5f), (HSBColor{0.2f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(HSBColor::Lerp(colour, black, 0.5f), (HSBColor{0.2f, 0.5f, 0.5f, 1}));
  // Grey lacks a meaningful hue too, so its 0.7 is ignored and the result is not halfway between
  // 0.7 and 0.2.
  EXPECT_EQ(HSBColor::Lerp(grey, colour, 0.5f).h, 0.2f);
  EXPECT_EQ(HSBColor::Lerp(colour, grey, 0.5f).h, 0.2f);

  // The blend factor is clamped to 0..1: -3 acts as 0, and 7 below acts as 1.
  EXPECT_EQ(HSBColor::Lerp({0.9f, 1, 1, 1}, {0.1f, 0.5f, 0.5f, 0}, -3),
            HSBColor::Lerp({0.9f, 1, 1, 1}, {0.1f, 0.5f, 0.5f, 0}, 0));
  EXPECT_EQ(HSBColor::Lerp({0.9f, 1, 1, 1}, {0.1f, 0.5f, 0.5f, 0}, 7),
            HSBColor::Lerp({0.9f, 1, 1, 1}, {0.1f, 0.5f, 0.5f, 0}, 1));
}

TEST(HSBColor, LerpOfHuesManyTurnsAwayStillEnds) {
  // Neighbouring floats near 1e9 are 64 apart, so taking off one turn changes nothing, and a loop
  // of such steps would never end.
  const HSBColor far = HSBColor::Lerp({1e9f, 1, 1, 1}, {0.25f, 1, 1, 1}, 0.5f);
  EXPECT_GE(far.h, 0.0f);
  EXPECT_LE(far.h, 1.0f);
}

TEST(HSBColor, LerpViaHSBBlendsRedToBlueThroughMagenta) {
  // Red is at 0 and blue at 240 degrees. The short way runs backwards, so the midpoint is 300
  // degrees, full magenta, where a plain RGB blend would give 0.5, 0, 0.5.
  const Color mid = HSBColor::LerpViaHSB({1, 0, 0, 1}, {0, 0, 1, 1}, 0.5f);
  EXPECT_EQ(mid.r, 1.0f);
  EXPECT_EQ(mid.g, 0.0f);
  EXPECT_EQ(mid.b, 1.0f);
}

TEST(HSBColor, TextFormAndTestLines) {
  testing_support::GlobalLocaleGuard guard(std::locale::classic());
  // Alpha is left out of the text.
  EXPECT_EQ(HSBColor(1, 0.5f, 0.25f, 0.1f).ToString(), "H:1 S:0.5 B:0.25");

  engine::CaptureSink log;
  HSBColor::Test();
  // The sixth line can be followed by hand: green is the maximum and red the minimum, so
  // saturation is 0.6 and hue is 120 + 60 * 0.44 / 0.6 = 164 degrees, or 0.4556.
  EXPECT_EQ(log.infos(), (std::vector<std::string>{
                             "red: H:0 S:1 B:1",
                             "green: H:0.33333334 S:1 B:1",
                             "blue: H:0.6666667 S:1 B:1",
                             "grey: H:0 S:0 B:0.5",
                             "white: H:0 S:0 B:1",
                             "0.4, 1f, 0.84: H:0.45555556 S:0.6 B:1",
                             "164,82,84   .... 0.643137f, 0.321568f, 0.329411f  :RGBA(0.643, 0.322, 0.329, 1.000)",
                         }));
}

TEST(HSBColor, TextFormFollowsTheCurrentLocale) {
  testing_support::GlobalLocaleGuard guard(testing_support::CommaLocale());
  EXPECT_EQ(HSBColor(1, 0.5f, 0.25f).ToString(), "H:1 S:0,5 B:0,25");
}

TEST(HSBColor, EqualityAndHashAreFieldWise) {
  // The first two entries are equal and collapse into one; the third differs in alpha alone and
  // stays.
  std::unordered_set<HSBColor> set{{0.1f, 0.2f, 0.3f, 1}, {0.1f, 0.2f, 0.3f, 1}, {0.1f, 0.2f, 0.3f, 0.5f}};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(HSBColor(0.1f, 0.2f, 0.3f), HSBColor(0.1f, 0.2f, 0.3f, 1));
}

}  // namespace
