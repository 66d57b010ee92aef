#pragma once
// AnimatorExtensions: helpers over the engine's animator.

namespace engine {
class Animator;
}

namespace tq::vorn::framework::extensions {

class AnimatorExtensions {
 public:
  // Resets every trigger parameter, in the animator's order; other parameters keep their values.
  static void ResetAllTriggers(engine::Animator& animator);
};

}  // namespace tq::vorn::framework::extensions
