#pragma once
// AppManager: the app-wide root manager. It ignores every event; at creation it sets the target
// frame rate to 60 (BaseAppManager).

#include "framework/core/BaseAppManager.h"

namespace tq::vorn::game {

class AppManager : public framework::app::BaseAppManager {
 public:
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;
};

}  // namespace tq::vorn::game
