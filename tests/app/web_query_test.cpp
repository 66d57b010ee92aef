// The browser build's options from the page's address.

#include <gtest/gtest.h>

#include "app/web_query.h"

namespace {

TEST(WebQuery, AutoplayTakesANumberOfLevelsAndAnythingElseIsLeftToThePage) {
  struct Case {
    const char* query;
    std::optional<int> autoplay;
    std::size_t warnings;
  };
  // Each case gives the query, the expected count and the number of warnings. The leading "?" is
  // optional, and other keys, "autoplays" included, pass without a warning. 1000000 is the largest
  // count accepted; 1000001 gives none and one warning. With "autoplay=2&autoplay=x" the bad
  // second value leaves no count, although the first was valid.
  for (const Case c : {Case{"", std::nullopt, 0}, Case{"?", std::nullopt, 0}, Case{"?autoplay=3", 3, 0},
                       Case{"autoplay=3", 3, 0}, Case{"?utm_source=x&autoplay=12&debug", 12, 0},
                       Case{"?autoplay=1000000", 1000000, 0}, Case{"?autoplays=3", std::nullopt, 0},
                       Case{"?autoplay=0", std::nullopt, 1}, Case{"?autoplay=-2", std::nullopt, 1},
                       Case{"?autoplay=three", std::nullopt, 1}, Case{"?autoplay=3x", std::nullopt, 1},
                       Case{"?autoplay=", std::nullopt, 1}, Case{"?autoplay", std::nullopt, 1},
                       Case{"?autoplay=1000001", std::nullopt, 1}, Case{"?autoplay=2&autoplay=x", std::nullopt, 1}}) {
    const app::WebOptions options = app::parseWebQuery(c.query);
    EXPECT_EQ(options.autoplay, c.autoplay) << c.query;
    EXPECT_EQ(options.warnings.size(), c.warnings) << c.query;
  }
  // If no warning was given, at(0) throws and the test fails instead of reading past the end.
  EXPECT_EQ(app::parseWebQuery("?autoplay=ten").warnings.at(0),
            "autoplay needs a number of levels from 1 up, not 'ten'; the game plays as usual");
}

}  // namespace
