#pragma once
// BaseGameManager: the base of the game-side root manager; adds nothing to BaseManager.

#include "framework/core/BaseManager.h"

namespace tq::vorn::framework::game {

class BaseGameManager : public core::BaseManager {};

}  // namespace tq::vorn::framework::game
