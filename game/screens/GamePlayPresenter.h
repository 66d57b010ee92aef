#pragma once
// GamePlayPresenter: what the gameplay screen shows. It writes the level number into the level
// labels after each level build, flips the sound, music and haptic settings on their buttons, shows
// the three settings on the button images (and switches the music object), and sends a restart
// upward on the restart button.

#include <memory>

#include "framework/core/BaseModel.h"
#include "framework/ui/BasePresenter.h"
#include "game/flow/GameEvents.h"
#include "game/flow/IModelInjectable.h"

namespace tq::vorn::game {

class GameModel;
class GamePlayView;

class GamePlayPresenter : public framework::ui::BasePresenter, public IModelInjectable {
 public:
  // What the level labels show while a level made from the player's picture is played.
  static constexpr const char* PlayerLevelLabel = "Your picture";

  // EventCreateLevel rewrites the level labels; every other event is ignored.
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;

  // Each flips its setting (1 becomes 0, anything else 1), then refreshes the buttons.
  void SoundOnOff();
  void HapticOnOff();
  void SoundTracOnOff();
  // Shows Haptic, Sound and SoundTrac (on exactly when 1) on the button images and switches the music.
  void ButtonControl();
  // Keeps the model, subscribes to its notifications and shows the stored settings at once, so the
  // buttons and the music match what the player chose last time from the first frame on.
  void InjectModel(std::shared_ptr<GameModel> gameModel) override;
  // Sends EventRestartLevel upward; the screen stays as it is.
  void OnRestartButtonClicked();
  // Nothing to show yet; a control in the scene may be bound to it.
  void PrivacyPolicy();

 private:
  void CreateLevel(const EventCreateLevel& eventCreateLevel);
  void OnPropertyChanged(framework::core::BaseModel& sender, const framework::core::PropertyChangedEventArgs& e);
  // The view as a GamePlayView, or null after logging what is wrong.
  GamePlayView* gamePlayView(const char* step);
  // The model, or null after logging that it was never injected.
  GameModel* model(const char* step);

  std::shared_ptr<GameModel> _gameModel;
};

}  // namespace tq::vorn::game
