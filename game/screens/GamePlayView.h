#pragma once
// GamePlayView: the heads-up display shown while a level is played: the level labels, the restart
// button and the sound, music and haptic buttons with their on and off sprites, and the music object.
// Every field is set in the scene; the view only refers to them.

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui/BaseView.h"

namespace tq::vorn::game {

class GamePlayView : public framework::ui::BaseView {
 public:
  engine::Ref<engine::Button> RestartButton;
  // Every label that shows the level number (any count, also none).
  std::vector<engine::Ref<engine::Text>> LevelTexts;
  std::shared_ptr<engine::Sprite> HapticOn;
  std::shared_ptr<engine::Sprite> HapticOff;
  std::shared_ptr<engine::Sprite> SoundOn;
  std::shared_ptr<engine::Sprite> SoundOff;
  std::shared_ptr<engine::Sprite> SoundTracOn;
  std::shared_ptr<engine::Sprite> SoundTracOff;
  engine::Ref<engine::Button> SoundButton;
  engine::Ref<engine::Button> SoundTracButton;
  engine::Ref<engine::Button> HapticButton;
  engine::Ref<engine::Image> HapticImage;
  engine::Ref<engine::Image> SoundImage;
  engine::Ref<engine::Image> SoundTracImage;
  // Active while the music is on.
  engine::Ref<engine::SceneObject> SoundTrack;

 protected:
  // Binds restart, sound, music and haptic to the presenter (a GamePlayPresenter).
  void Initialize() override;
};

}  // namespace tq::vorn::game
