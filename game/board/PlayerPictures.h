#pragma once
// PlayerPictures: where the pictures the player gives the game arrive (a file dropped on the
// window, a photo picked in the page). Each becomes the next level: the player is told that it is
// being made, in the next frame it is made (PlayerLevelImport) and the board builds it. One that
// cannot be played is named to the player with the reason, and the level in play goes on untouched.
// LevelRestore builds it, putting the numbered level aside.

#include <deque>
#include <string>

#include "engine/backend/backend.h"
#include "engine/core/listeners.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tq::vorn::game {

class DragLevelManager;
class LevelRestore;

class PlayerPictures final : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragLevelManager> _board;
  engine::Ref<LevelRestore> _restore;

  // What the player is told where a platform has no picture picker.
  static constexpr const char* DropHint = "Drop a photo on the window to play it as a level";

  // Opens the platform's picture picker; where there is none, tells the player how to give a picture.
  void PickPicture();
  // A picture given to the game: made into the next level in the next frame.
  void Give(const engine::GivenFile& file);

  // What to tell the player: a picture being made into a level, one refused and why, how to give one;
  // an empty text once there is nothing more to say (the level is built).
  engine::Listeners<const std::string&> OnMessage{"an OnMessage listener of PlayerPictures"};

 protected:
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  std::deque<engine::GivenFile> waiting_;  // given, to be made in the next frame
  engine::Listeners<const engine::GivenFile&>::Id given_ = 0;
};

}  // namespace tq::vorn::game
