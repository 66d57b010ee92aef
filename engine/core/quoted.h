#pragma once
// Bytes from outside (a saved text, a lock file, a stored value) shown in a message: at most a short
// prefix, quoted, with every byte that is not printable ASCII escaped, so that neither the length nor
// the content of what was read can flood or break the log's one line per entry.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// "'abc\n\x01...' (20011 bytes)": the first maxBytes bytes in single quotes, "\n", "\t", "\\", "\'"
// and "\xNN" for the rest of what is not printable ASCII; when the bytes are longer, "..." inside the
// quotes and their length after.
std::string quotedPrefix(std::string_view bytes, std::size_t maxBytes = 40);

}  // namespace engine
