#pragma once
// The game's events. Each class is one event; its fields are the payload. Events are passed by
// reference and live for one delivery: a receiver never keeps one, nor a list it carries.

#include <vector>

#include "engine/scene/ref.h"
#include "framework/core/BaseEventArgs.h"

namespace tq::vorn::game {

class Piece;

// The board manager starts building a level; climbs to the gameplay screen's level label.
class EventCreateLevel : public framework::core::BaseEventArgs {};

// The board manager starts a level build (value 1); across the board group, to the drag manager.
class EventLevelType : public framework::core::BaseEventArgs {
 public:
  explicit EventLevelType(int levelType) : _levelType(levelType) {}
  int LevelType() const { return _levelType; }

 private:
  int _levelType;
};

// The parent pieces of the level's movable stacks, before they are dealt; across the board group.
// It carries the board manager's own list, which the board empties right after the send.
class EventParentPiece : public framework::core::BaseEventArgs {
 public:
  explicit EventParentPiece(const std::vector<engine::Ref<::tq::vorn::game::Piece>>& pieces) : parentPiece(pieces) {}
  const std::vector<engine::Ref<::tq::vorn::game::Piece>>& parentPiece;
};

// A stack of nine settled on its own cell; the camera shakes after shakeTime seconds.
class EventPieceComplete : public framework::core::BaseEventArgs {
 public:
  explicit EventPieceComplete(float shakeTimeSeconds) : shakeTime(shakeTimeSeconds) {}
  float shakeTime;
};

// The last cell completed: the first of the board's three sends.
class EventEndAnimation : public framework::core::BaseEventArgs {};

// The level is won: across the board group, then upward to the win screen.
class EventLevelComplete : public framework::core::BaseEventArgs {
 public:
  EventLevelComplete() = default;
  explicit EventLevelComplete(bool wonBefore) : WonBefore(wonBefore) {}
  // The level was won before the game was last ended and is picked up on its win: the win screen
  // shows at once, without its wait, sound or haptic, which belonged to the moment of the win.
  bool WonBefore = false;
};

// The player chose the next level on the win screen.
class EventNextLevel : public framework::core::BaseEventArgs {};

// The player pressed restart on the gameplay screen.
class EventRestartLevel : public framework::core::BaseEventArgs {};

// The player pressed retry on the fail screen.
class EventRetryLevel : public framework::core::BaseEventArgs {};

// Shows the fail screen; nothing in the game sends it.
class EventLevelFailed : public framework::core::BaseEventArgs {};

// Not sent by anyone.
class EventAccessibleSlotsControl : public framework::core::BaseEventArgs {
 public:
  explicit EventAccessibleSlotsControl(engine::Ref<::tq::vorn::game::Piece> piece) : _piece(piece) {}
  engine::Ref<::tq::vorn::game::Piece> Piece() const { return _piece; }

 private:
  engine::Ref<::tq::vorn::game::Piece> _piece;
};

// Not sent by anyone.
class EventCloseAllSlotsCursors : public framework::core::BaseEventArgs {};

// Not sent by anyone.
class EventTutorial : public framework::core::BaseEventArgs {};

}  // namespace tq::vorn::game
