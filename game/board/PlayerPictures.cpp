#include "game/board/PlayerPictures.h"

#include <fmt/format.h>

#include "engine/core/check.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "game/board/DragLevelManager.h"
#include "game/board/LevelRestore.h"
#include "game/board/PlayerLevelImport.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

void PlayerPictures::onStart() {
  const engine::Ref<PlayerPictures> self(this);
  given_ = engine().onFileGiven().add([self](const engine::GivenFile& file) {
    if (PlayerPictures* pictures = self.get()) pictures->Give(file);
  });
}

void PlayerPictures::onDestroy() { engine().onFileGiven().remove(given_); }

void PlayerPictures::PickPicture() {
  if (!engine().openPicturePicker()) OnMessage.invoke(&sceneObject(), DropHint);
}

void PlayerPictures::Give(const engine::GivenFile& file) {
  // Making a level of a large photo takes a moment: the player sees first that it is coming.
  if (!file.path.empty())
    OnMessage.invoke(&sceneObject(), fmt::format("Making a level of '{}'...", PictureName(file)));
  waiting_.push_back(file);
}

void PlayerPictures::onUpdate() {
  if (waiting_.empty()) return;
  // One picture a frame, in the order they came.
  const engine::GivenFile file = std::move(waiting_.front());
  waiting_.pop_front();
  DragLevelManager* board = _board.get();
  LevelRestore* restore = _restore.get();
  PICSTACK_FAIL_IF(!board || !board->_gameModel || !restore, &sceneObject(),
                   "PlayerPictures needs _board and _restore set in the scene, with the board's game model; the "
                   "picture is dropped");
  const PictureImport import = ImportPlayerPicture(engine(), *board->_gameModel, file);
  if (!import.ok) {
    OnMessage.invoke(&sceneObject(), import.message);
    return;
  }
  // The board shows the picture now: the word that it was coming has done its work.
  OnMessage.invoke(&sceneObject(), restore->StartPlayerLevel() ? std::string() : fmt::format("'{}' cannot be played", PictureName(file)));
}

}  // namespace tq::vorn::game
