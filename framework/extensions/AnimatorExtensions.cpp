/*
 * Walks the animator's parameters and resets, by name, those typed as triggers; the animator
 * passed in is changed in place.
 */
#include "framework/extensions/AnimatorExtensions.h"

#include "engine/animation/animator.h"

namespace tq::vorn::framework::extensions {

void AnimatorExtensions::ResetAllTriggers(engine::Animator& animator) {
  for (const engine::AnimatorParameter& parameter : animator.parameters())
    if (parameter.type == engine::AnimatorParameterType::Trigger) animator.resetTrigger(parameter.name);
}

}  // namespace tq::vorn::framework::extensions
