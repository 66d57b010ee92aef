/*
 * Hands the class's frame rate constant to the engine when the manager is created.
 */
#include "framework/core/BaseAppManager.h"

#include "engine/engine.h"

namespace tq::vorn::framework::app {

void BaseAppManager::onCreate() { engine().time().setTargetFrameRate(TargetFrameRate); }

}  // namespace tq::vorn::framework::app
