#pragma once
// AppVersionRichText: writes "V " and the app's version into the rich-text label on its own object,
// once, before the first frame.

#include "engine/scene/component.h"

namespace tq::vorn::framework::utility {

class AppVersionRichText : public engine::Component {
 protected:
  void onStart() override;
};

}  // namespace tq::vorn::framework::utility
