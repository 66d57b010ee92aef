#pragma once
// SegmentType: which of the nine segment models a piece shows (model number type - 1).

#include <cstdint>

namespace tq::vorn::game {

enum class SegmentType : std::int32_t {
  None = 0,
  One = 1,
  Two = 2,
  Three = 3,
  Four = 4,
  Five = 5,
  Six = 6,
  Seven = 7,
  Eight = 8,
  Nine = 9,
};

}  // namespace tq::vorn::game
