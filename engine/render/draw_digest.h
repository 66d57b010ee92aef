#pragma once
// DrawDigest: a quick 64-bit digest of what is drawn (matrices, colours, texture and mesh ids), to
// tell whether a renderer, the UI or a whole frame draws the same as a frame before. Fast rather
// than stable: never stored, and never compared across runs.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

class DrawDigest {
 public:
  void add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      mix(word);
    }
    if (bytes > 0) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, bytes);
      mix(word ^ (static_cast<std::uint64_t>(bytes) << 56));
    }
  }
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
  std::uint64_t value() const { return state_; }

 private:
  void mix(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ ^= state_ >> 29;
  }

  std::uint64_t state_ = 0xCBF29CE484222325ull;
};

}  // namespace engine
