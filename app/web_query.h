#pragma once
// The browser build's options, from the page's query string ("?autoplay=3"): the page's address is
// its command line. Parameters the game does not know are left to the page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct WebOptions {
  // autoplay=N: the scripted player plays N levels in the page, printing what the headless
  // autoplay prints, then leaves the game to the player.
  std::optional<int> autoplay;
  std::vector<std::string> warnings;  // values that could not be used, and what was done instead
};

// Reads a query string, with or without its leading '?'.
WebOptions parseWebQuery(std::string_view query);

}  // namespace app
