#pragma once
// BaseAnalyticManager: the base of an analytics manager; adds nothing to BaseManager.

#include "framework/core/BaseManager.h"

namespace tq::vorn::framework::analytic {

class BaseAnalyticManager : public core::BaseManager {};

}  // namespace tq::vorn::framework::analytic
