/*
 * Reads the autoplay option out of a page's query string, one name=value pair at a time, and
 * passes over other names. A bad value does not stop the reading; it leaves autoplay unset and
 * adds a warning for the caller to report.
 */
#include "app/web_query.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/quoted.h"

namespace app {

WebOptions parseWebQuery(std::string_view query) {
  WebOptions options;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  // The address is the page's, and anyone can make one: a bad value is told once, quoted short, and
  // the rest of its kind only counted.
  long long badValues = 0;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // Without a further & the rest becomes empty, which ends the loop.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    const std::string_view name = pair.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    if (name != "autoplay") continue;
    long long levels = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), levels);
    if (ec != std::errc() || end != value.data() + value.size() || levels < 1 || levels > 1000000) {
      // The last autoplay decides: "autoplay=3&autoplay=x" ends unset, while
      // "autoplay=x&autoplay=3" gives 3.
      options.autoplay.reset();
      if (badValues++ == 0)
        options.warnings.push_back(fmt::format("autoplay needs a number of levels from 1 up, not {}; the game plays "
                                               "as usual",
                                               engine::quotedPrefix(value)));
      continue;
    }
    options.autoplay = static_cast<int>(levels);
  }
  // The first bad value has its own warning, so three of them report 2 more.
  if (badValues > 1)
    options.warnings.push_back(fmt::format("autoplay was given {} more values of that kind; they are left out too",
                                           badValues - 1));
  return options;
}

}  // namespace app
