#pragma once
// BaseUIManager: the base of the manager that owns the screen presenters; adds nothing to BaseManager.

#include "framework/core/BaseManager.h"

namespace tq::vorn::framework::ui {

class BaseUIManager : public core::BaseManager {};

}  // namespace tq::vorn::framework::ui
