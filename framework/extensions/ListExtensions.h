#pragma once
// ListExtensions: shuffling a list in place, picking a seeded random item, and pairing a
// dictionary's keys with its values in reverse order. A list is anything indexable with a size
// (std::vector, std::array, std::span, std::deque); a dictionary is any map type.

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace tq::vorn::framework::extensions {

class ListExtensions {
 public:
  // Reorders the list into a random cycle with the engine's global random source: every element
  // leaves its place (a list of two is always swapped; a list of three becomes one of its rotations).
  template <class List>
  static void Shuffle(List& list) {
    using std::swap;
    int n = static_cast<int>(std::size(list));
    while (n > 1) {
      --n;
      const int k = engine::random::global().range(0, n);
      swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }

  // Reorders the list into any permutation, the same one for the same seed and length.
  template <class List>
  static void Shuffle(List& list, int seed) {
    using std::swap;
    engine::SeededRandom random(static_cast<std::uint64_t>(seed));
    int n = static_cast<int>(std::size(list));
    while (n > 1) {
      const int k = random.range(0, n);
      --n;
      swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }

  // The element at a position fixed by the seed and the length. An empty list has no element to give:
  // it throws std::out_of_range.
  template <class List>
  static auto GetRandomItem(const List& list, int seed) -> std::decay_t<decltype(list[0])> {
    const int count = static_cast<int>(std::size(list));
    if (count == 0) throw std::out_of_range("GetRandomItem was given an empty list; pass at least one element");
    engine::SeededRandom random(static_cast<std::uint64_t>(seed));
    return list[static_cast<std::size_t>(random.range(0, count))];
  }

  // A new dictionary pairing the i-th key (in the dictionary's order) with the i-th value from the
  // end: {a: 1, b: 2, c: 3} gives {a: 3, b: 2, c: 1}. The dictionary itself is left as it is.
  template <class Dictionary>
  static Dictionary DictReverse(const Dictionary& dict) {
    std::vector<typename Dictionary::key_type> keys;
    std::vector<typename Dictionary::mapped_type> values;
    keys.reserve(dict.size());
    values.reserve(dict.size());
    for (const auto& [key, value] : dict) {
      keys.push_back(key);
      values.push_back(value);
    }
    Dictionary reversed;
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) reversed.emplace(std::move(keys[i]), std::move(values[n - 1 - i]));
    return reversed;
  }
};

}  // namespace tq::vorn::framework::extensions
