#pragma once
// BaseAppManager: the app-wide manager base; at creation it sets the target frame rate to 60.

#include "framework/core/BaseManager.h"

namespace tq::vorn::framework::app {

class BaseAppManager : public core::BaseManager {
 public:
  static constexpr int TargetFrameRate = 60;

 protected:
  // Runs in place of BaseManager's creation step.
  void onCreate() override;
};

}  // namespace tq::vorn::framework::app
