#pragma once
// FinishedPicture: once the last cell of a level completes, the board shows the clean picture the
// player built: a sheet of the level's picture laid over the tops of the finished stacks fades in,
// so the lines between the rings melt away. It starts when the last cell's glow has grown and is
// whole before the win screen shows; a level picked up on its win shows it from the first frame;
// the next build of a level takes it away. It only listens: the board plays as it would without it.
//
// The sheet is a tile of the scene's, drawn with the lit shader like the rings' tops, so where it is
// whole it shows exactly the colours of the stacks under it.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class MeshRenderer;
}

namespace tq::vorn::game {

class DragLevelManager;

class FinishedPicture final : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragLevelManager> _board;
  engine::Ref<engine::MeshRenderer> _sheet;  // a unit tile (corner at its origin), inactive until a win

  // Tunables (the scene may store other values).
  float _revealDelay = 1.7f;     // seconds from the win: the last cell's glow has grown by then
  float _revealDuration = 1.0f;  // seconds of the fade
  float _height = 0.202f;        // just over the rings' tops

  // How much of the clean picture shows: 0 before a win (or with no sheet), 1 once it has faded in.
  float Shown() const;

 protected:
  void onStart() override;

 private:
  // Lays the sheet over the board's cells with the board's picture; false when it cannot.
  bool Lay();
  void SetShown(float shown);
  // Shows the sheet at once, or after the delay through the fade (Fade).
  void Reveal(bool atOnce);
  void Fade();
  void Hide();

  engine::Tween fade_;
};

}  // namespace tq::vorn::game
