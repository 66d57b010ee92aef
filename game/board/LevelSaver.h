#pragma once
// LevelSaver: keeps the level in progress in the store, so that the game picks it up where it was
// left after being ended (a phone that closes apps in the background, a crash, a browser that drops
// its tab). It writes the board as it stands whenever it settles: after each landing has come to rest
// (a completion is counted within its landing), at the win (the won board is kept, so a game ended on
// the win screen comes back to it), when the app goes to the background and when the level is put
// aside for the player's picture; it clears the saved level when the level is restarted or retried,
// or once the next level is stored. The level made from the player's picture is kept under a key of
// its own, so the numbered level's stays meanwhile. It only listens (to the board, the drag manager
// and LevelRestore): they play exactly as they would without it.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/core/listeners.h"

namespace tq::vorn::game {

class DragLevelManager;
class DragManager;
class LevelRestore;

class LevelSaver final : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragLevelManager> _board;
  engine::Ref<DragManager> _dragManager;
  // Optional: the numbered level put aside for the player's picture is saved as it stands.
  engine::Ref<LevelRestore> _restore;

  // Writes the level in play as it stands; nothing when the board has nothing to pick up again.
  void Save();
  // Removes the saved level.
  void Clear();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  engine::Listeners<>::Id background_ = 0;
};

}  // namespace tq::vorn::game
