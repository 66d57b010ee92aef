#include "game/screens/GamePlayPresenter.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "framework/core/ClassName.h"
#include "game/model/GameModel.h"
#include "game/screens/GamePlayView.h"

namespace tq::vorn::game {

namespace {

// One button image showing one setting; a missing image or sprite is reported and skipped.
void showSetting(const engine::Ref<engine::Image>& image, const char* field, bool on,
                 const std::shared_ptr<engine::Sprite>& onSprite, const std::shared_ptr<engine::Sprite>& offSprite,
                 const engine::SceneObject& context) {
  engine::Image* target = image.get();
  if (!target) {
    engine::log::error(std::string("[") + field + "] of [GamePlayView] is not set; set it in the scene", &context);
    return;
  }
  target->setSprite(on ? onSprite : offSprite);
}

}  // namespace

void GamePlayPresenter::Receive(const framework::core::BaseEventArgs& baseEventArgs) {
  if (const auto* e = dynamic_cast<const EventCreateLevel*>(&baseEventArgs)) CreateLevel(*e);
}

void GamePlayPresenter::CreateLevel(const EventCreateLevel&) {
  GamePlayView* screen = gamePlayView("CreateLevel");
  if (!screen) return;
  for (const engine::Ref<engine::Text>& label : screen->LevelTexts) {
    engine::Text* text = label.get();
    if (!text) {
      engine::log::error("an entry of [LevelTexts] of [GamePlayView] is not set; remove it or set it in the scene",
                         &sceneObject());
      continue;
    }
    GameModel* gameModel = model("CreateLevel");
    if (!gameModel) return;
    // A level made from the player's picture has no number of its own: the stored one waits for it.
    if (gameModel->PlayerLevelText()) {
      text->setText(PlayerLevelLabel);
      continue;
    }
    const int level = gameModel->Level();
    text->setText(level != 0 ? fmt::format("Level {0} ", level) : std::string());
  }
}

void GamePlayPresenter::SoundOnOff() {
  GameModel* gameModel = model("SoundOnOff");
  if (!gameModel) return;
  gameModel->Sound(gameModel->Sound() == 1 ? 0 : 1);
  ButtonControl();
}

void GamePlayPresenter::HapticOnOff() {
  GameModel* gameModel = model("HapticOnOff");
  if (!gameModel) return;
  gameModel->Haptic(gameModel->Haptic() == 1 ? 0 : 1);
  ButtonControl();
}

void GamePlayPresenter::SoundTracOnOff() {
  GameModel* gameModel = model("SoundTracOnOff");
  if (!gameModel) return;
  gameModel->SoundTrac(gameModel->SoundTrac() == 1 ? 0 : 1);
  ButtonControl();
}

void GamePlayPresenter::ButtonControl() {
  GameModel* gameModel = model("ButtonControl");
  GamePlayView* screen = gamePlayView("ButtonControl");
  if (!gameModel || !screen) return;
  const engine::SceneObject& context = sceneObject();

  showSetting(screen->HapticImage, "HapticImage", gameModel->Haptic() == 1, screen->HapticOn, screen->HapticOff,
              context);
  showSetting(screen->SoundImage, "SoundImage", gameModel->Sound() == 1, screen->SoundOn, screen->SoundOff, context);

  const bool musicOn = gameModel->SoundTrac() == 1;
  if (engine::SceneObject* music = screen->SoundTrack.get()) {
    music->setActive(musicOn);
  } else {
    engine::log::error("[SoundTrack] of [GamePlayView] is not set; set the music object in the scene", &context);
  }
  showSetting(screen->SoundTracImage, "SoundTracImage", musicOn, screen->SoundTracOn, screen->SoundTracOff, context);
}

void GamePlayPresenter::InjectModel(std::shared_ptr<GameModel> gameModel) {
  _gameModel = std::move(gameModel);
  if (!_gameModel) {
    engine::log::error("InjectModel on [GamePlayPresenter] needs a game model; the call is ignored", &sceneObject());
    return;
  }
  _gameModel->PropertyChanged.Subscribe(
      [this](framework::core::BaseModel& sender, const framework::core::PropertyChangedEventArgs& e) {
        OnPropertyChanged(sender, e);
      },
      *this);
  ButtonControl();
}

void GamePlayPresenter::OnPropertyChanged(framework::core::BaseModel&, const framework::core::PropertyChangedEventArgs&) {}

void GamePlayPresenter::OnRestartButtonClicked() { BroadcastUpward(EventRestartLevel{}); }

void GamePlayPresenter::PrivacyPolicy() {}

GamePlayView* GamePlayPresenter::gamePlayView(const char* step) {
  if (auto* screen = dynamic_cast<GamePlayView*>(view.get())) return screen;
  engine::log::error(std::string("[view] of [GamePlayPresenter] must be a GamePlayView set in the scene; ") + step +
                         " is skipped",
                     &sceneObject());
  return nullptr;
}

GameModel* GamePlayPresenter::model(const char* step) {
  if (_gameModel) return _gameModel.get();
  engine::log::error(std::string("[GamePlayPresenter] has no game model (UIManager.InjectModel gives it); ") + step +
                         " is skipped",
                     &sceneObject());
  return nullptr;
}

}  // namespace tq::vorn::game
