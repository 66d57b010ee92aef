#pragma once
// DragTutorial: the first game's demonstration. While the tutorial is pending (the stored Tutorial is
// 0), a second into the game a hand grows into view over the level's first stack, presses it, drags
// it along the scene's path, lets it go and hands over to the player with the first hint; fingers are
// off until then. It plays the drag manager as a finger does (SelectedPiece, DeSelectedPiece), with
// the hand, its sprites, the path, the hints and the input switch the scene sets on the drag manager,
// so the release's drop test decides where the stack lands, exactly as for a finger.
//
// It listens: a restart (EventRestartLevel reaching the drag manager) or a level picked up where it
// was left ends the demonstration at once, with fingers on. A level made from the player's picture,
// or one picked up where it was left, shows none.

#include "engine/core/listeners.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tq::vorn::game {

class DragManager;
class Piece;

class DragTutorial final : public engine::Component {
 public:
  // Set in the scene: the drag manager it demonstrates with (on the same object in the game scene).
  engine::Ref<DragManager> dragManager;

  // The demonstration is running, from its start to its hand-over.
  bool isDemonstrating() const { return running_; }
  // The demonstration handed over to the player's fingers (or ended early).
  engine::Listeners<> OnDemonstrationEnded{"an OnDemonstrationEnded listener"};

 protected:
  // Starts the demonstration on a fresh game.
  void onStart() override;

 private:
  // The steps, one after the other, each started by the callback of the one before.
  void ShowHand();
  void Pause();
  void Press();
  void Drag();
  void LetGo();
  void Release();
  void HandOver();
  // The first demonstrated stack, or null (logged) when the level has none.
  Piece* FirstStack() const;
  // A restart clears the level (and the steps' timers) from under the demonstration, and a level
  // picked up where it was left was played past it: it ends, and the player's fingers are on at once.
  void EndEarly();

  bool running_ = false;
};

}  // namespace tq::vorn::game
