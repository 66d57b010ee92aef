/*
 * Shows the application's version on screen: when the component starts, it looks up the RichText
 * on its own scene object and sets it to "V " followed by the version.
 */
#include "game/screens/AppVersionRichText.h"

#include <string>

#include "engine/core/app_data.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace tq::vorn::framework::utility {

void AppVersionRichText::onStart() {
  engine::RichText* label = sceneObject().getComponent<engine::RichText>();
  PICSTACK_FAIL_IF(!label, &sceneObject(), "[AppVersionRichText] needs a RichText label on its own object");
  label->setText("V " + std::string(engine::AppData::version()));
}

}  // namespace tq::vorn::framework::utility
