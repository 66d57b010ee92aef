/*
 * Checks the list helpers for shuffling, picking an item and reversing a dictionary. The unseeded
 * shuffle draws on the global random generator, and its tests examine the shape of the resulting
 * permutation; the seeded calls take their seed as an argument and are compared with repeated
 * calls. Lists whose values equal their indices let a shuffled list be read directly as a
 * permutation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "framework/extensions/ListExtensions.h"

namespace {

using tq::vorn::framework::extensions::ListExtensions;

// Fills the list with 0 to n - 1, so list[i] == i means that element i was not moved.
std::vector<int> Iota(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

TEST(ListExtensions, UnseededShuffleIsASingleCycle) {
  // Fixes the global generator, so a failing round can be repeated.
  engine::random::seedGlobal(7);
  std::vector<int> empty;
  ListExtensions::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{5};
  ListExtensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{5});

  for (int round = 0; round < 20; ++round) {
    std::vector<int> two{1, 2};
    ListExtensions::Shuffle(two);
    // With two elements the swap is the only single cycle, so the result is certain in every
    // round.
    EXPECT_EQ(two, (std::vector<int>{2, 1}));

    std::vector<int> three{0, 1, 2};
    ListExtensions::Shuffle(three);
    // Of the six orders of three elements only these two are single cycles: {1, 2, 0} goes 0, 1,
    // 2, 0, and {2, 0, 1} goes 0, 2, 1, 0.
    EXPECT_TRUE(three == (std::vector<int>{1, 2, 0}) || three == (std::vector<int>{2, 0, 1})) << three[0];

    for (int n : {4, 9, 30}) {
      std::vector<int> list = Iota(n);
      ListExtensions::Shuffle(list);
      // Following the permutation from 0 visits every position before coming back: one cycle.
      int at = 0;
      int steps = 0;
      // The walk starts at 0, which is also where it ends, so the test must come after the first
      // step. A shorter cycle would bring it back with fewer than n steps.
      do {
        at = list[static_cast<std::size_t>(at)];
        ++steps;
      } while (at != 0);
      EXPECT_EQ(steps, n);
    }
  }
}

TEST(ListExtensions, SeededShuffleRepeatsPerSeedAndCanLeaveElementsInPlace) {
  std::vector<int> a = Iota(10);
  std::vector<int> b = Iota(10);
  ListExtensions::Shuffle(a, 42);
  ListExtensions::Shuffle(b, 42);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), Iota(10).begin()));

  bool someStayed = false;
  bool seedsDiffer = false;
  for (int seed = 0; seed < 50; ++seed) {
    std::vector<int> list = Iota(6);
    ListExtensions::Shuffle(list, seed);
    // Any element still at its index is enough; the single cycle of the unseeded shuffle would
    // rule this out.
    for (int i = 0; i < 6; ++i) someStayed |= list[static_cast<std::size_t>(i)] == i;
    seedsDiffer |= list != a && seed != 42;
  }
  EXPECT_TRUE(someStayed);
  EXPECT_TRUE(seedsDiffer);

  // Any indexable list will do.
  std::array<std::string, 3> words{"a", "b", "c"};
  ListExtensions::Shuffle(words, -3);
  EXPECT_TRUE(std::is_permutation(words.begin(), words.end(), std::array<std::string, 3>{"a", "b", "c"}.begin()));
}

TEST(ListExtensions, GetRandomItemDependsOnSeedAndLengthOnly) {
  const std::vector<std::string> list{"a", "b", "c", "d", "e"};
  const std::vector<int> other{10, 11, 12, 13, 14};
  for (int seed : {0, 1, 99, -7}) {
    const std::string item = ListExtensions::GetRandomItem(list, seed);
    EXPECT_EQ(ListExtensions::GetRandomItem(list, seed), item);
    const auto position = std::find(list.begin(), list.end(), item) - list.begin();
    // Both lists have five entries, and this one holds 10 + index, so the picked value reveals the
    // index: "c" at 2 must match 12.
    EXPECT_EQ(ListExtensions::GetRandomItem(other, seed), 10 + position);
  }
  EXPECT_EQ(ListExtensions::GetRandomItem(std::vector<int>{3}, 5), 3);
  // There is no item to return from an empty list, so the call throws.
  EXPECT_THROW(ListExtensions::GetRandomItem(std::vector<int>{}, 5), std::out_of_range);
}

TEST(ListExtensions, DictReversePairsKeysWithValuesFromTheEnd) {
  const std::map<std::string, int> dict{{"a", 1}, {"b", 2}, {"c", 3}};
  // Keys keep their order and take the values from the back: a gets 3, b keeps 2, c gets 1.
  EXPECT_EQ(ListExtensions::DictReverse(dict), (std::map<std::string, int>{{"a", 3}, {"b", 2}, {"c", 1}}));
  EXPECT_EQ(dict.at("a"), 1);
  EXPECT_TRUE(ListExtensions::DictReverse(std::map<int, int>{}).empty());
  EXPECT_EQ(ListExtensions::DictReverse(std::map<int, int>{{4, 9}}), (std::map<int, int>{{4, 9}}));
}

}  // namespace
