#include "engine/sdk/social.h"

#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"

namespace engine {

void Social::initialize(InitCompleteCallback onInitComplete, HideAppCallback onHideApp) {
  if (pending_) {
    log::warning("social: initialize called while an initialisation is pending; this call is ignored, wait for "
                 "the first one's init-complete callback");
    return;
  }
  onInitComplete_ = std::move(onInitComplete);
  onHideApp_ = std::move(onHideApp);
  requestFrame_ = engine_.time().frameCount();
  pending_ = true;
}

void Social::tick() {
  // The frame of the call has its count already, so "later" means a strictly greater one.
  if (!pending_ || engine_.time().frameCount() <= requestFrame_) return;
  if (outcome_ == SocialInitOutcome::NeverAnswer) return;
  pending_ = false;
  if (outcome_ == SocialInitOutcome::Succeed) {
    initialized_ = true;
    log::info("social: initialised");
  } else {
    log::warning("social: initialisation failed");
  }
  // Moved out first: the callback may initialise again, which stores new callbacks.
  InitCompleteCallback callback = std::move(onInitComplete_);
  onInitComplete_ = nullptr;
  if (callback) callback();
}

void Social::activateApp() {
  if (!initialized_) {
    log::warning("social: activateApp before the layer is initialised is ignored; call it from the init-complete "
                 "callback once isInitialized() is true");
    return;
  }
  ++activations_;
  log::info("social: activate-app sent");
}

void Social::setOwnScreenShown(bool shown) {
  if (!onHideApp_) return;
  HideAppCallback callback = onHideApp_;
  callback(!shown);
}

}  // namespace engine
