// The browser build's options from the page's address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/web_query.h"

namespace {

TEST(WebQuery, AutoplayTakesANumberOfLevelsAndAnythingElseIsLeftToThePage) {
  struct Case {
    const char* query;
    std::optional<int> autoplay;
    // Tells apart the two ways to get no autoplay: 0 when the query does not ask for it, 1 when it
    // asks with a value that is refused.
    std::size_t warnings;
  };
  // The limits are 1 and 1000000 inclusive. In the last case a later bad value also cancels the
  // earlier good one, so autoplay=2&autoplay=x gives no autoplay and one warning.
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
  // at() throws when there is no warning, which fails the test instead of reading past the end.
  EXPECT_EQ(app::parseWebQuery("?autoplay=ten").warnings.at(0),
            "autoplay needs a number of levels from 1 up, not 'ten'; the game plays as usual");
}

TEST(WebQuery, ManyBadValuesAreToldOnceAndCountedAndALongOneIsQuotedShort) {
  std::string query = "?";
  // Gives x0 to x19999: the first is quoted and the other 19999 only counted, so the warnings stay
  // at two however long the address is. The trailing & adds no warning.
  for (int i = 0; i < 20000; ++i) query += "autoplay=x" + std::to_string(i) + "&";
  const app::WebOptions options = app::parseWebQuery(query);
  EXPECT_EQ(options.autoplay, std::nullopt);
  EXPECT_EQ(options.warnings, (std::vector<std::string>{
                                  "autoplay needs a number of levels from 1 up, not 'x0'; the game plays as usual",
                                  "autoplay was given 19999 more values of that kind; they are left out too"}));
  const app::WebOptions long_ = app::parseWebQuery("?autoplay=" + std::string(100000, '7') + "%0A%1B\n");
  ASSERT_EQ(long_.warnings.size(), 1u);
  EXPECT_LT(long_.warnings[0].size(), 200u);
  // The size is that of the value as written, with its escapes undecoded: 100000 sevens, six
  // characters of %0A%1B and one newline make 100007.
  EXPECT_NE(long_.warnings[0].find("...' (100007 bytes)"), std::string::npos) << long_.warnings[0];
}

}  // namespace
