/*
 * Produces repeatable random draws from four 32-bit words of state. The constructor spreads one
 * 64-bit seed over them, and every integer or float draw advances them once through nextU32, so
 * the order of calls decides which value each caller gets. The free functions share one generator
 * with a fixed starting seed.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1 to 31, since a shift by 32 bits is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
  std::uint64_t state = seed;
  // Two successive outputs always differ, so the four words are never all zero, a state the
  // generator could not leave.
  const std::uint64_t a = splitmix64(state);
  const std::uint64_t b = splitmix64(state);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t SeededRandom::nextU32() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int SeededRandom::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting because the span can exceed an int. For range(10, 16) the span is
  // 6, and a draw of 0x80000000 scales to 3, giving 13.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 random bits onto the span without a modulo's bias towards small values.
  const std::uint64_t scaled = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(scaled));
}

// Keeps 24 bits, which a float holds exactly; the largest result is 16777215/16777216, still below
// 1.
float SeededRandom::value01() { return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f); }

float SeededRandom::range(float minInclusive, float maxInclusive) {
  // Divides by the largest 24-bit value instead of 2^24, so the top draw gives t = 1 and
  // maxInclusive can be reached.
  const float t = static_cast<float>(nextU32() >> 8) * (1.0f / 16777215.0f);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

namespace random {

SeededRandom& global() {
  static SeededRandom instance(0x5EED5EEDull);
  return instance;
}

// Assigns in place, so references obtained from global() stay valid and continue with the new
// sequence.
void seedGlobal(std::uint64_t seed) { global() = SeededRandom(seed); }
int range(int minInclusive, int maxExclusive) { return global().range(minInclusive, maxExclusive); }
float range(float minInclusive, float maxInclusive) { return global().range(minInclusive, maxInclusive); }

}  // namespace random
}  // namespace engine
