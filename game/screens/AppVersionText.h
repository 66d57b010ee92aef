#pragma once
// AppVersionText: writes "V " and the app's version into the plain text label on its own object,
// once, before the first frame.

#include "engine/scene/component.h"

namespace tq::vorn::framework::utility {

class AppVersionText : public engine::Component {
 protected:
  void onStart() override;
};

}  // namespace tq::vorn::framework::utility
