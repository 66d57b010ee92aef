/*
 * Starts analytics, brings up the social layer and requests the next scene, logging most steps on
 * the way. The work is done by static functions that take an engine; the member versions pass
 * their own engine to them. Activation is reached directly when the social layer is already
 * initialized, otherwise through InitCallback.
 */
#include "launch/VORN_ATTAuth_Manager.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/social.h"

namespace {

// Every message: a rule of spaced hyphens, a line break, then the class, the method and the text.
void report(std::string_view method, std::string_view text) {
  engine::log::info(fmt::format("- - - - - - - - - - - - - - -\n[Class: VORN_ATTAuth_Manager] [Method: {}] | {}",
                                method, text));
}

const char* trueFalse(bool flag) { return flag ? "True" : "False"; }

}  // namespace

void VORN_ATTAuth_Manager::onStart() {
  engine().analytics().initialize();
  report("Start", "MESSAGE : The platform is not iOS. | InitializeFB called...");
  InitializeSocial();
  startRoutine(LoadNextScene());
}

void VORN_ATTAuth_Manager::InitializeSocial() { InitializeSocial(engine()); }
void VORN_ATTAuth_Manager::InitCallback() { InitCallback(engine()); }
void VORN_ATTAuth_Manager::ActivateSocial() { ActivateSocial(engine()); }
void VORN_ATTAuth_Manager::OnHide(bool isGameShown) { OnHide(engine(), isGameShown); }

void VORN_ATTAuth_Manager::InitializeSocial(engine::Engine& engine) {
  engine::Social& social = engine.social();
  // Read once, so the logged value and the branch below agree.
  const bool initialized = social.isInitialized();
  report("InitializeFB", fmt::format("FB.IsInitialized : {}", trueFalse(initialized)));
  if (initialized) {
    report("InitializeFB", "ActivateFB called...");
    ActivateSocial(engine);
    return;
  }
  report("InitializeFB", "FB.Init called...");
  // The callbacks copy this pointer, so the engine must outlive them; the component need not.
  engine::Engine* owner = &engine;
  social.initialize([owner] { InitCallback(*owner); }, [owner](bool isGameShown) { OnHide(*owner, isGameShown); });
}

void VORN_ATTAuth_Manager::InitCallback(engine::Engine& engine) {
  const bool initialized = engine.social().isInitialized();
  report("InitCallback", fmt::format("FB.IsInitialized : {}", trueFalse(initialized)));
  // Being called back does not prove success, so the state is read again and a failed start never
  // reaches activation.
  if (!initialized) {
    report("InitCallback", "ERROR : Failed to Initialize the Facebook SDK");
    return;
  }
  report("InitCallback", "ActivateFB called...");
  ActivateSocial(engine);
}

void VORN_ATTAuth_Manager::ActivateSocial(engine::Engine& engine) {
  report("ActivateFB", "FB.ActivateApp called...");
  engine.social().activateApp();
}

void VORN_ATTAuth_Manager::OnHide(engine::Engine& engine, bool isGameShown) {
  // Sets the scale outright rather than restoring an earlier one: false gives 0, and true gives 1
  // even if another scale was in use before.
  engine.time().setTimeScale(isGameShown ? 1.0f : 0.0f);
}

void VORN_ATTAuth_Manager::AuthorizationTrackingReceived(int status) {
  report("AuthorizationTrackingReceived", fmt::format("Authorization Tracking Status : {}", status));
  InitializeSocial();
}

engine::Routine VORN_ATTAuth_Manager::LoadNextScene() {
  // The request comes before the first suspension, so it does not depend on the routine being
  // resumed.
  engine().scenes().load(kNextSceneBuildIndex);
  co_await engine::NextFrame{};
}
