#pragma once
// MovementType: what the drag manager's movement routine does to a stack's model holders.

#include <cstdint>

namespace tq::vorn::game {

enum class MovementType : std::int32_t {
  None = 0,   // no movement
  Up = 1,     // lift the stack's holders
  Down = 2,   // lower the stack's holders
  Shake = 3,  // bounce wave through the stack, with the completion test
};

}  // namespace tq::vorn::game
