/*
 * Builds the text in one pass over at most maxBytes bytes, then closes it according to whether any
 * were left out.
 */
#include "engine/core/quoted.h"

#include <fmt/format.h>

namespace engine {

std::string quotedPrefix(std::string_view bytes, std::size_t maxBytes) {
  const std::string_view shown = bytes.substr(0, maxBytes);
  std::string out = "'";
  for (const char c : shown) {
    // Unsigned, so that 0xE9 compares as 233 and prints as \xe9 even where char is signed.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      default:
        if (byte < 0x20 || byte >= 0x7F) out += fmt::format("\\x{:02x}", byte);
        else out += c;
    }
  }
  if (shown.size() < bytes.size()) return out + fmt::format("...' ({} bytes)", bytes.size());
  return out + "'";
}

}  // namespace engine
