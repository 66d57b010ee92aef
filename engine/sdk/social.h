#pragma once
// Social: the engine's social network layer (engine.social()). It has an is-initialised flag, an
// initialise call answered through its callbacks on a later frame, and the activate-app event.
//
// Answers are delivered by tick(), which the engine runs once per frame before the first-frame steps,
// so a callback never runs inside the call that asked for it. The callbacks are held by the layer and
// outlive the scene that passed them.

#include <cstdint>
#include <functional>

namespace engine {

class Engine;

// How the next initialisation ends (tests and the desktop build choose it).
enum class SocialInitOutcome {
  Succeed,      // the flag becomes true, then init-complete runs
  Fail,         // init-complete runs with the flag still false
  NeverAnswer,  // no callback ever runs
};

class Social {
 public:
  using InitCompleteCallback = std::function<void()>;
  // Told whether the game is shown: false while the layer's own screen covers the app.
  using HideAppCallback = std::function<void(bool isGameShown)>;

  explicit Social(Engine& engine) : engine_(engine) {}

  bool isInitialized() const { return initialized_; }
  // Starts initialising; onInitComplete runs on a later frame. A call while one is pending is ignored
  // with a warning; a call once initialised answers again (the flag stays true).
  void initialize(InitCompleteCallback onInitComplete, HideAppCallback onHideApp);
  bool initializePending() const { return pending_; }

  // Sends the activate-app event: recorded and logged. Before initialisation it is ignored with a warning.
  void activateApp();
  int activateAppCount() const { return activations_; }

  void setInitOutcome(SocialInitOutcome outcome) { outcome_ = outcome; }
  SocialInitOutcome initOutcome() const { return outcome_; }
  // The layer's own screen opens (true) or closes (false) over the app; the hide-app callback hears at once.
  void setOwnScreenShown(bool shown);

  // Delivers the answer that is due; called by the engine once per frame.
  void tick();

 private:
  Engine& engine_;
  SocialInitOutcome outcome_ = SocialInitOutcome::Succeed;
  InitCompleteCallback onInitComplete_;
  HideAppCallback onHideApp_;
  std::int64_t requestFrame_ = 0;
  bool pending_ = false;
  bool initialized_ = false;
  int activations_ = 0;
};

}  // namespace engine
