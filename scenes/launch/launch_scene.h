#pragma once
// The launch scene: starts the analytics and social layers and goes on to the game scene.

namespace engine {
class Scene;
}

namespace scenes {

void buildLaunchScene(engine::Scene& scene);

}  // namespace scenes
