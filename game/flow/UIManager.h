#pragma once
// UIManager: the root manager of the screens. Parent of the gameplay, fail and win presenters;
// routes board events down to them and the player's choices across to the board side.

#include <memory>

#include "engine/scene/ref.h"
#include "framework/core/BaseUIManager.h"
#include "framework/ui/BasePresenter.h"

namespace tq::vorn::game {

class GameModel;

class UIManager : public framework::ui::BaseUIManager {
 public:
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;
  // Keeps the model and hands it to the three presenters (each an IModelInjectable; the gameplay
  // presenter subscribes to the model's notifications there).
  void InjectModel(std::shared_ptr<GameModel> gameModel);
  // The model it was given, for the screens' own helpers (null before the injection).
  const std::shared_ptr<GameModel>& gameModel() const { return _gameModel; }

  // Set in the scene.
  engine::Ref<framework::ui::BasePresenter> _gamePlayPresenter;
  engine::Ref<framework::ui::BasePresenter> _failPresenter;
  engine::Ref<framework::ui::BasePresenter> _winPresenter;

 protected:
  // Injects itself as manager into the gameplay, fail and win presenters, in that order.
  void onCreate() override;
  // Shows the gameplay screen.
  void onStart() override;

  std::shared_ptr<GameModel> _gameModel;
};

}  // namespace tq::vorn::game
