#pragma once
// What answers a player's touch beside the game's own drag and screens: the glow of the slot that
// would take a held stack and the pulse of a refused stack's cell, the drag's sounds and haptic
// tick, the click of every button, the level's progress in the top bar, and the idle hint's hand.
// Each part listens to or reads the managers and screens; none changes what they do.

namespace engine {
class Scene;
}

namespace tq::vorn::game {
class DragLevelManager;
class DragManager;
class DragTutorial;
class UIManager;
}  // namespace tq::vorn::game

namespace scenes {

struct GameAssets;
struct GameUi;

void buildTouchFeedback(engine::Scene& scene, const GameAssets& assets, tq::vorn::game::DragManager& drag,
                        tq::vorn::game::DragTutorial& tutorial, tq::vorn::game::DragLevelManager& board,
                        const GameUi& ui, tq::vorn::game::UIManager* uiManager);

}  // namespace scenes
