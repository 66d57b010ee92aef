/*
 * Turns game model values into what the gameplay screen shows, and button presses into model
 * changes. Each handler fetches the model, and where needed the view, through helpers that log a
 * missing one and return null, so a step is skipped rather than crashing. Level labels are
 * rewritten on a level build. The three settings are redrawn by ButtonControl, which runs once
 * when a model is injected and again after each toggle. InjectModel has to come first, since every
 * toggle needs the model.
 */
#include "game/screens/GamePlayPresenter.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/check.h"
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
  // The early exit leaves only this helper, so ButtonControl still goes on to the other images.
  engine::Image* target = image.get();
  PICSTACK_FAIL_IF(!target, &context, "[{}] of [GamePlayView] is not set; set it in the scene", field);
  target->setSprite(on ? onSprite : offSprite);
}

}  // namespace

void GamePlayPresenter::Receive(const framework::core::BaseEventArgs& baseEventArgs) {
  if (const auto* e = dynamic_cast<const EventCreateLevel*>(&baseEventArgs)) CreateLevel(*e);
}

void GamePlayPresenter::CreateLevel(const EventCreateLevel&) {
  GamePlayView* screen = gamePlayView("CreateLevel");
  if (!screen) return;
  // An unset label is reported and passed over, and the remaining ones are still written. The
  // model is looked up inside the loop, so a screen without labels never reports a missing model.
  for (const engine::Ref<engine::Text>& label : screen->LevelTexts) {
    engine::Text* text = label.get();
    if (PICSTACK_REPORT_IF(!text, &sceneObject(),
                           "an entry of [LevelTexts] of [GamePlayView] is not set; remove it or set it in the scene"))
      continue;
    GameModel* gameModel = model("CreateLevel");
    if (!gameModel) return;
    // A level made from the player's picture has no number of its own: the stored one waits for it.
    if (gameModel->PlayerLevelText()) {
      text->setText(PlayerLevelLabel);
      continue;
    }
    const int level = gameModel->Level();
    // Level 7 gives "Level 7 " with a trailing space; level 0 clears the label instead of showing
    // a zero.
    text->setText(level != 0 ? fmt::format("Level {0} ", level) : std::string());
  }
}

void GamePlayPresenter::SoundOnOff() {
  GameModel* gameModel = model("SoundOnOff");
  if (!gameModel) return;
  gameModel->Sound(gameModel->Sound() == 1 ? 0 : 1);
  // OnPropertyChanged does nothing, so changing the model alone redraws nothing: without this call
  // the image would keep its old sprite. The other two toggles need it for the same reason, and
  // the music toggle also relies on it to start or stop the music object.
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
  // Both lookups run before the check, so a missing model and a missing view are both logged in
  // one call.
  GameModel* gameModel = model("ButtonControl");
  GamePlayView* screen = gamePlayView("ButtonControl");
  if (!gameModel || !screen) return;
  const engine::SceneObject& context = sceneObject();

  showSetting(screen->HapticImage, "HapticImage", gameModel->Haptic() == 1, screen->HapticOn, screen->HapticOff,
              context);
  showSetting(screen->SoundImage, "SoundImage", gameModel->Sound() == 1, screen->SoundOn, screen->SoundOff, context);

  // One value drives both the music object and its button image, so the two cannot disagree. A
  // missing music object is only reported, and the image is still updated.
  const bool musicOn = gameModel->SoundTrac() == 1;
  engine::SceneObject* music = screen->SoundTrack.get();
  if (!PICSTACK_REPORT_IF(!music, &context, "[SoundTrack] of [GamePlayView] is not set; set the music object in the scene"))
    music->setActive(musicOn);
  showSetting(screen->SoundTracImage, "SoundTracImage", musicOn, screen->SoundTracOn, screen->SoundTracOff, context);
}

void GamePlayPresenter::InjectModel(std::shared_ptr<GameModel> gameModel) {
  _gameModel = std::move(gameModel);
  PICSTACK_FAIL_IF(!_gameModel, &sceneObject(), "InjectModel on [GamePlayPresenter] needs a game model; the call is ignored");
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
  // The cast gives null both for an unset view and for a view of another type, so one check covers
  // the two cases.
  auto* screen = dynamic_cast<GamePlayView*>(view.get());
  PICSTACK_REPORT_IF(!screen, &sceneObject(), "[view] of [GamePlayPresenter] must be a GamePlayView set in the scene; {} is skipped",
                     step);
  return screen;
}

GameModel* GamePlayPresenter::model(const char* step) {
  PICSTACK_REPORT_IF(!_gameModel, &sceneObject(),
                     "[GamePlayPresenter] has no game model (UIManager.InjectModel gives it); {} is skipped", step);
  // The pointer is borrowed from _gameModel; callers use it within their own call and do not keep
  // it.
  return _gameModel.get();
}

}  // namespace tq::vorn::game
