#pragma once
// Making tweens. Each function starts a tween in the next frame and returns its handle, so settings
// chain: tween::moveTo(t, p, 0.2f).setEase(Ease::OutBack).setDelay(0.1f).onComplete(...).
//
// A tween's target is the transform, image or object it acts on: killing by target finds it there,
// and a tween whose target has been destroyed is dropped (its on-kill still runs). Durations and
// delays are seconds of game time unless setUnscaledTime() is set.

#include <concepts>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class Graphic;
class Transform;

namespace tween {

// World position.
Tween moveTo(Transform& transform, const glm::vec3& position, float duration);
Tween localMoveTo(Transform& transform, const glm::vec3& localPosition, float duration);
// Local scale; the float form scales all three axes alike.
Tween scaleTo(Transform& transform, const glm::vec3& scale, float duration);
Tween scaleTo(Transform& transform, float scale, float duration);
// World rotation to Euler degrees (z, then x, then y), turning the shortest way.
Tween rotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration);
// An image's (or text's) alpha.
Tween fadeTo(Graphic& graphic, float alpha, float duration);

// Any float, read once through the getter when the tween starts and written through the setter.
// Without a target it lives until it ends; with one (a component or scene object) it is dropped
// with its target and found by killing that target.
Tween to(Engine& engine, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
template <class T>
  requires std::derived_from<T, Object>
Tween to(T& target, std::function<float()> getter, std::function<void(float)> setter, float end, float duration);

// Calls the callback (as on-complete) once `delay` seconds have passed; killing it with completing
// calls it at once. Game time by default: add setUnscaledTime() for real time.
Tween delayedCall(Engine& engine, float delay, std::function<void()> callback);

// Shakes the local position around where it is when the shake starts, and puts it back there when
// the shake ends or is killed. strength: the largest offset per axis; vibrato: shakes per second;
// randomness: degrees (0 to 180) each shake may turn away from straight back; fadeOut: the shakes
// shrink to nothing by the end. Its ease (Linear unless set) spreads the shakes over the duration.
Tween shakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

namespace detail {
Tween floatTween(Engine& engine, const void* target, std::weak_ptr<LifeToken> life, std::function<float()> getter,
                 std::function<void(float)> setter, float end, float duration);
}  // namespace detail

template <class T>
  requires std::derived_from<T, Object>
Tween to(T& target, std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return detail::floatTween(target.engine(), &target, target.lifeToken(), std::move(getter), std::move(setter), end,
                            duration);
}

}  // namespace tween
}  // namespace engine
