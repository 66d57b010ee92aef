#pragma once
// The tween runner: advances every tween and delayed call once per frame (the engine's frame order
// says where), and kills them by target, by id or all. Reach it as engine.tweens(); make tweens
// with the functions of tweens.h.
//
// Callbacks may kill and make tweens freely: the list is walked by index, new tweens wait for the
// next frame, and ended tweens are only removed at the end of update().

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;

class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine);
  // Tweens still alive end as Killed without their callbacks: the scene they would touch is gone.
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  void update();

  // Each kill returns how many tweens it ended. With complete, a tween first takes its end value and
  // runs on-complete; on-kill runs in both cases. Tweens made by those callbacks are not caught.
  // Kills the tweens whose target is that object or whose id is that object.
  int killTarget(const void* target, bool complete = false);
  int killId(TweenId id, bool complete = false);
  int killAll(bool complete = false);

  // Waiting and running tweens.
  std::size_t activeCount() const;

  // Used by the functions of tweens.h: registers a tween that starts in the next frame.
  Tween add(std::shared_ptr<detail::TweenCore> core);
  void kill(const std::shared_ptr<detail::TweenCore>& core, bool complete);
  Engine& engine() const { return engine_; }
  // Shakes draw from the runner's own generator, so they replay the same in every run.
  SeededRandom& random() { return random_; }

 private:
  template <class Match>
  int killWhere(const Match& match, bool complete);
  void advance(const std::shared_ptr<detail::TweenCore>& core);
  // Ends a tween: completes it or kills it, then runs its callbacks and lets go of them.
  void end(detail::TweenCore& core, bool complete, bool endWritten = false);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  SeededRandom random_;
  bool updating_ = false;
};

}  // namespace engine
