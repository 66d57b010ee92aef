/*
 * Puts both launch components on a single object, the analytics starter first and the
 * VORN_ATTAuth_Manager after it.
 */
#include "scenes/launch/launch_scene.h"

#include "engine/scene/scene.h"
#include "launch/AnalyticsStarter.h"
#include "launch/VORN_ATTAuth_Manager.h"

namespace scenes {

void buildLaunchScene(engine::Scene& scene) {
  engine::SceneObject& launch = scene.createObject("Launch");
  launch.addComponent<AnalyticsStarter>();
  launch.addComponent<VORN_ATTAuth_Manager>();
}

}  // namespace scenes
