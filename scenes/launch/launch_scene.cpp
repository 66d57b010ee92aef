#include "scenes/launch/launch_scene.h"

#include "engine/scene/scene.h"

namespace scenes {

void buildLaunchScene(engine::Scene& scene) { scene.createObject("Launch"); }

}  // namespace scenes
