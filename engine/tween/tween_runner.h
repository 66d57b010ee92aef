#pragma once
// The tween runner: advances every running tween once per frame (filled in by the tweening library).

namespace engine {

class Engine;

class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine) : engine_(engine) {}
  void update() {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
