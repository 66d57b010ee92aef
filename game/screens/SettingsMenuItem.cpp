/*
 * Takes its image and transform at creation, so they are ready when SettingsMenu starts; a missing
 * image only costs the item its fade.
 */
#include "game/screens/SettingsMenuItem.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

void SettingsMenuItem::onCreate() {
  img = sceneObject().getComponent<engine::Image>();
  trans = &transform();
  PICSTACK_REPORT_IF(!img, &sceneObject(), "[SettingsMenuItem] needs an Image on its own object to fade");
}
