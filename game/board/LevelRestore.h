#pragma once
// LevelRestore: picks a level up where it was left, in place of the board's fresh deal. At launch a
// saved level in progress (SavedLevel) that matches the stored Level and its file is rebuilt as it
// was left, and one that does not, or cannot be read, is dropped with a warning; a saved won level
// comes back won, on its win screen.
//
// The level made from the player's picture (PlayerLevel, kept in the store by PlayerLevelImport) is
// played in between: the numbered level is put aside as it stands, the picture's level is built and
// played like any other, saved and resumed apart (won too, on its win screen), and once it is won
// the next level is the one put aside, as it was left. A retry or a restart of the picture's level
// deals it afresh.
//
// It listens to the board's OnLevelWanted and builds through the board (BuildLevel with the saved
// level's arrangement); the board plays as it would without it. LevelSaver writes what it reads.

#include "engine/core/listeners.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/board/DragLevelManager.h"

namespace tq::vorn::game {

class LevelRestore final : public engine::Component {
 public:
  // Set in the scene: created before the board's object is activated, so that it hears the board's
  // first frame.
  engine::Ref<DragLevelManager> _board;

  // Builds the player's level the store keeps, in place of the level in play (a numbered level is put
  // aside as it stands). False when it cannot be built: it is forgotten (logged) and the level in
  // play goes on, rebuilt as it stood.
  bool StartPlayerLevel();
  // Rebuilds the level of the stored Level as the saved level in progress left it, when there is one
  // and it matches the level and its file; one that does not, or cannot be read, is dropped with a
  // warning. True when it built the level (as it was left, or afresh once its file had been read for
  // the saved level, which is then not read again). A saved won level comes back won.
  bool ResumeSavedLevel();

  // The numbered level is put aside for the player's level, still standing as it is; it is picked
  // up as it was left once that is won.
  engine::Listeners<> OnLevelSetAside{"an OnLevelSetAside listener"};

 protected:
  void onStart() override;

 private:
  void Build(DragLevelManager::LevelWanted& wanted);
  // Builds the player's level the store keeps, as its saved progress left it when `resume` and it
  // fits; false, with the level forgotten (logged), when it cannot be built.
  bool BuildPlayerLevel(bool resume);
};

}  // namespace tq::vorn::game
