#pragma once
// The game scene: the composition root, the managers, the board's templates, the camera rig, the
// tutorial's hand and path, and the screens (built by scenes/ui).

namespace engine {
class Scene;
}

namespace scenes {

void buildGameScene(engine::Scene& scene);

}  // namespace scenes
