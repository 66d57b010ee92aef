#pragma once
// AnalyticsStarter: starts the analytics layer when its scene is created.

#include "engine/scene/component.h"

class AnalyticsStarter : public engine::Component {
 protected:
  void onCreate() override;
};
