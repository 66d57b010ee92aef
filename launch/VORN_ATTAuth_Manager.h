#pragma once
// VORN_ATTAuth_Manager: the launch scene's one job. Before the first frame it starts the analytics
// layer, starts the social layer (or activates it when it is already up) and asks for the game scene
// in the same frame, without waiting for the social layer's answer.
//
// The social layer's callbacks may arrive after the launch scene is gone, so they hold the engine
// only, never this component: InitCallback and OnHide work without it.

#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Engine;
}

class VORN_ATTAuth_Manager : public engine::Component {
 public:
  // Major, minor and further parts.
  struct Version {
    std::vector<int> parts;
  };
  // For the operating-system test of the tracking-authorisation request, which only iOS makes.
  Version currentVersion;
  Version iOS_14_5{{14, 5}};

  // The game scene's build index.
  static constexpr int kNextSceneBuildIndex = 1;

  void InitializeSocial();
  void InitCallback();
  void ActivateSocial();
  // Stops game time (time scale 0) while the social layer's own screen covers the app, 1 otherwise.
  void OnHide(bool isGameShown);
  // The tracking-authorisation answer (iOS): logs it, then starts the social layer.
  void AuthorizationTrackingReceived(int status);
  // Asks for the game scene at once, then resumes once more next frame.
  engine::Routine LoadNextScene();

  // The same steps on an engine alone, for the callbacks that outlive the component.
  static void InitializeSocial(engine::Engine& engine);
  static void InitCallback(engine::Engine& engine);
  static void ActivateSocial(engine::Engine& engine);
  static void OnHide(engine::Engine& engine, bool isGameShown);

 protected:
  void onStart() override;
};
