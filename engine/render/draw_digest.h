#pragma once
// DrawDigest: a quick 64-bit digest of what is drawn (matrices, colours, texture and mesh ids), to
// tell whether a renderer, the UI or a whole frame draws the same as a frame before. Fast rather
// than stable: never stored, and never compared across runs. Words go round four lanes, so that the
// multiplications of a matrix's sixteen floats need not wait on each other.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

class DrawDigest {
 public:
  void add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (bytes >= 32 && (words_ & 3) == 0) {
      std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
      for (; bytes >= 32; bytes -= 32, p += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p, 32);
        a = step(a, w[0]);
        b = step(b, w[1]);
        c = step(c, w[2]);
        d = step(d, w[3]);
        words_ += 4;
      }
      lanes_[0] = a, lanes_[1] = b, lanes_[2] = c, lanes_[3] = d;
    }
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
  std::uint64_t value() const {
    std::uint64_t h = lanes_[0] ^ (lanes_[1] * kPrime) ^ (lanes_[2] * kPrime * kPrime) ^ (lanes_[3] * kPrime * kPrime * kPrime);
    h ^= words_;
    h *= kPrime;
    return h ^ (h >> 31);
  }

 private:
  static constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;

  static std::uint64_t step(std::uint64_t lane, std::uint64_t word) {
    lane = (lane ^ word) * kPrime;
    return lane ^ (lane >> 29);
  }
  void mix(std::uint64_t word) {
    std::uint64_t& lane = lanes_[words_++ & 3];
    lane = step(lane, word);
  }

  std::uint64_t lanes_[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x2325CBF29CE48422ull, 0x9CE484222325CBF2ull};
  std::uint64_t words_ = 0;
};

}  // namespace engine
