#pragma once
// Digests of bytes, to tell whether a file is still the one something was made from (a saved level in
// progress names the level file it was played on). FNV-1a, 64 bits: stable across runs, platforms and
// versions, and quick; it tells changes apart, it does not stand up to someone forging a match.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

std::uint64_t fnv1a64(std::string_view bytes);

// "fnv1a64:" and the digest in 16 lower-case hexadecimal digits, as stored.
std::string digestOf(std::string_view bytes);

}  // namespace engine
