#pragma once
// Random numbers: a process-wide source for game-wide draws, and seeded generators whose sequence
// is fixed by their seed (the same seed gives the same draws on every machine).

#include <cstdint>

namespace engine {

// A small, fast generator (xoshiro128**), seeded through splitmix64. Deterministic across platforms.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed);

  std::uint32_t nextU32();
  // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // A float in [0, 1).
  float value01();
  // A float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);

 private:
  std::uint32_t s_[4];
};

namespace random {

// The process-wide source, shared by the whole game.
SeededRandom& global();
// Reseeds the process-wide source (tests and autoplay make runs repeatable with it).
void seedGlobal(std::uint64_t seed);
// An integer from the process-wide source in [minInclusive, maxExclusive).
int range(int minInclusive, int maxExclusive);
float range(float minInclusive, float maxInclusive);

}  // namespace random
}  // namespace engine
