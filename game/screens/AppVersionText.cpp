/*
 * At start, finds the plain text label beside this component and sets it to "V " plus the app's
 * version; without a label it reports that and leaves.
 */
#include "game/screens/AppVersionText.h"

#include <string>

#include "engine/core/app_data.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace tq::vorn::framework::utility {

void AppVersionText::onStart() {
  engine::Text* label = sceneObject().getComponent<engine::Text>();
  PICSTACK_FAIL_IF(!label, &sceneObject(), "[AppVersionText] needs a Text label on its own object");
  label->setText("V " + std::string(engine::AppData::version()));
}

}  // namespace tq::vorn::framework::utility
