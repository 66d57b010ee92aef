#pragma once
// The board and its saved level in progress (SavedLevel): the board as it stands, captured for saving,
// and a saved level checked against a board built afresh from the same file and arranged on it.
// LevelSaver captures; LevelRestore checks and arranges.

#include <optional>
#include <string>

#include "game/board/SavedLevel.h"
#include "game/model/WrapperLevelData.h"

namespace tq::vorn::game {

class DragLevelManager;

// The level in play as it stands, to be saved; nothing when there is nothing to pick up again: no
// level, a failed one, or one built from a record rather than from a level file. A won level is
// captured too (every cell complete): its win is kept until the next level is stored.
std::optional<SavedLevel> CaptureLevel(const DragLevelManager& board);
// Why the saved level does not fit the board just built from wld, or nothing when it does.
std::optional<std::string> SavedLevelProblem(const DragLevelManager& board, const WrapperLevelData& wld,
                                             const SavedLevel& saved);
// Puts every stack where the saved level says, in place of the first deal; check it fits first.
void ArrangeSavedLevel(DragLevelManager& board, const SavedLevel& saved);

}  // namespace tq::vorn::game
