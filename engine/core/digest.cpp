/*
 * Folds bytes one by one into a 64-bit hash and renders it as tagged text.
 */
#include "engine/core/digest.h"

#include <fmt/format.h>

namespace engine {

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up could sign-extend.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string digestOf(std::string_view bytes) { return fmt::format("fnv1a64:{:016x}", fnv1a64(bytes)); }

}  // namespace engine
