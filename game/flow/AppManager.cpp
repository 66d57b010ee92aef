/*
 * Gives the app manager an empty receiver, so delivered events change nothing.
 */
#include "game/flow/AppManager.h"

namespace tq::vorn::game {

void AppManager::Receive(const framework::core::BaseEventArgs&) {}

}  // namespace tq::vorn::game
