#pragma once
// WinPresenter: reveals the win screen three seconds after a level has been won (with the win sound
// and a success haptic, each when its setting is on, and an elastic pop of its pictures), and sends
// the next level upward from its button.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "framework/ui/BasePresenter.h"
#include "game/flow/IModelInjectable.h"

namespace tq::vorn::game {

class GameModel;
class WinView;

class WinPresenter : public framework::ui::BasePresenter, public IModelInjectable {
 public:
  // EventLevelComplete starts a reveal. A new level built while a reveal still waits (a restart in
  // those three seconds) drops that reveal: it belonged to the board that was replaced. A level won
  // before the game was last ended (WonBefore) is revealed at once, silently.
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;
  void InjectModel(std::shared_ptr<GameModel> gameModel) override;
  // Hides the win view, then sends EventNextLevel upward.
  void OnNextLevelButtonClicked();

  // Set in the scene.
  engine::AudioClip WinSound;
  engine::Ref<engine::AudioSource> audioSource;

  // The reveal's timing and look.
  static constexpr float kRevealDelay = 3.0f;
  static constexpr float kStagger = 0.2f;
  static constexpr float kPopScale = 0.75f;
  static constexpr float kPopDuration = 1.5f;

 private:
  // A new reveal routine, not yet started; without the wait and the win's sound and haptic for a
  // level won before the game was last ended.
  engine::Routine SetDelay(bool wonBefore);
  void playWinFeedback();
  // The view as a WinView, or null after logging what is wrong.
  WinView* winView();

  std::shared_ptr<GameModel> _gameModel;
  // Counts level builds, so that a waiting reveal can tell its level was replaced.
  int _levelBuilds = 0;
};

}  // namespace tq::vorn::game
