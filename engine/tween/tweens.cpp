/*
 * Builds tweens for transforms, graphics and plain floats. Each public function wraps its end
 * value in a driver, which reads the start, writes blended values and writes the exact end, and
 * startTween() puts that driver in a core and hands it to the engine's runner. Nothing moves
 * during these calls, so settings chained on the returned handle are in place before the first
 * update. The drivers hold plain references or closures, so a tween on an object also carries that
 * object's life token, by which it is dropped once the object is gone.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_runner.h"
#include "engine/ui/graphic.h"

namespace engine::tween {
namespace {

float snapped(float v, bool snap) { return snap ? std::round(v) : v; }
glm::vec3 snapped(const glm::vec3& v, bool snap) { return snap ? glm::round(v) : v; }

// Position, local position or local scale of a transform.
class Vec3Driver final : public engine::detail::TweenDriver {
 public:
  enum class Channel { Position, LocalPosition, LocalScale };
  Vec3Driver(Transform& transform, Channel channel, const glm::vec3& end)
      : transform_(transform), channel_(channel), end_(end) {}

  // The start is read here and not in the constructor, so changes made to the transform between
  // creating the tween and its start are respected.
  void begin() override { start_ = get(); }
  // Only the written value is rounded, never start_, so snapping errors do not add up: from 0 to
  // 10 at e = 0.26 the blend is 2.6 and 3 is written. An easing value of 1.1 gives 11, past the
  // end.
  void apply(float e, bool snap) override { set(snapped(start_ + (end_ - start_) * e, snap)); }
  // Writes the end value itself, so no floating-point residue of the blend is left behind.
  void finish(bool snap) override { set(snapped(end_, snap)); }
  // Writes the new start at once, so the object does not show its old value until the next update.
  // The end stays as it was.
  bool setFrom(const glm::vec3& start) override {
    start_ = start;
    set(start);
    return true;
  }

 private:
  glm::vec3 get() const {
    switch (channel_) {
      case Channel::Position: return transform_.position();
      case Channel::LocalPosition: return transform_.localPosition();
      case Channel::LocalScale: return transform_.localScale();
    }
    return {};
  }
  void set(const glm::vec3& v) {
    switch (channel_) {
      case Channel::Position: transform_.setPosition(v); break;
      case Channel::LocalPosition: transform_.setLocalPosition(v); break;
      case Channel::LocalScale: transform_.setLocalScale(v); break;
    }
  }

  Transform& transform_;
  Channel channel_;
  glm::vec3 start_{0.0f};
  glm::vec3 end_;
};

// Spherical blend along the shorter arc; it also extrapolates for eases that overshoot. A half turn
// has no shorter arc: it goes the way the end angle is written (to 180 turns up, to -180 down), which
// the rounding of cos(90) must not decide.
glm::quat slerpShortest(const glm::quat& a, glm::quat b, float e) {
  float cosTheta = glm::dot(a, b);
  // For a half turn, cos(90) comes out as a tiny value such as -4e-8; the small tolerance keeps
  // that from flipping b and reversing the turn. A turn of 270 degrees about z has a clearly
  // negative dot product, so it is flipped and runs as -90.
  if (cosTheta < -1e-5f) {
    b = -b;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations, up to about 3.6 degrees apart, are blended linearly, because
  // sin(theta) below would approach zero as a divisor.
  if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * e);
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  return glm::normalize((a * std::sin((1.0f - e) * theta) + b * std::sin(e * theta)) / std::sin(theta));
}

class RotationDriver final : public engine::detail::TweenDriver {
 public:
  // Keeps the end both ways: the quaternion for blending, and the degrees as given for a snapped
  // finish.
  RotationDriver(Transform& transform, const glm::vec3& endDegrees)
      : transform_(transform), endDegrees_(endDegrees), end_(quatFromEulerDegrees(endDegrees)) {}

  void begin() override { start_ = transform_.rotation(); }
  void apply(float e, bool snap) override { set(slerpShortest(start_, end_, e), snap); }
  void finish(bool snap) override {
    // Rounds the caller's own angles instead of converting end_ back, since a quaternion can
    // decompose into a different set of Euler angles.
    if (snap)
      transform_.setEulerAngles(glm::round(endDegrees_));
    else
      transform_.setRotation(end_);
  }
  bool setFrom(const glm::vec3& startDegrees) override {
    start_ = quatFromEulerDegrees(startDegrees);
    transform_.setRotation(start_);
    return true;
  }

 private:
  // Whole steps only make sense in degrees, so a snapped write goes through Euler angles; rounding
  // quaternion components would ruin the rotation.
  void set(const glm::quat& q, bool snap) {
    if (snap)
      transform_.setEulerAngles(glm::round(eulerDegreesFromQuat(q)));
    else
      transform_.setRotation(q);
  }

  Transform& transform_;
  glm::vec3 endDegrees_;
  glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat end_;
};

// A float through a getter and a setter (an image's alpha is one).
class FloatDriver final : public engine::detail::TweenDriver {
 public:
  FloatDriver(std::function<float()> getter, std::function<void(float)> setter, float end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  // Without a getter the tween starts from 0.
  void begin() override { start_ = getter_ ? getter_() : 0.0f; }
  void apply(float e, bool snap) override { set(snapped(start_ + (end_ - start_) * e, snap)); }
  void finish(bool snap) override { set(snapped(end_, snap)); }
  bool setFrom(float start) override {
    start_ = start;
    set(start);
    return true;
  }

 private:
  void set(float v) {
    if (setter_) setter_(v);
  }

  std::function<float()> getter_;
  std::function<void(float)> setter_;
  float start_ = 0.0f;
  float end_;
};

// The target is the Transform's address, while the life token comes from its scene object.
Tween vec3Tween(Transform& transform, Vec3Driver::Channel channel, const glm::vec3& end, float duration) {
  return engine::detail::startTween(transform.sceneObject().engine(), &transform, transform.sceneObject().lifeToken(),
                        std::make_unique<Vec3Driver>(transform, channel, end), duration);
}

}  // namespace

Tween moveTo(Transform& transform, const glm::vec3& position, float duration) {
  return vec3Tween(transform, Vec3Driver::Channel::Position, position, duration);
}

Tween localMoveTo(Transform& transform, const glm::vec3& localPosition, float duration) {
  return vec3Tween(transform, Vec3Driver::Channel::LocalPosition, localPosition, duration);
}

Tween scaleTo(Transform& transform, const glm::vec3& scale, float duration) {
  return vec3Tween(transform, Vec3Driver::Channel::LocalScale, scale, duration);
}

Tween scaleTo(Transform& transform, float scale, float duration) {
  return scaleTo(transform, glm::vec3(scale), duration);
}

Tween rotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
  return engine::detail::startTween(transform.sceneObject().engine(), &transform, transform.sceneObject().lifeToken(),
                        std::make_unique<RotationDriver>(transform, eulerDegrees), duration);
}

Tween fadeTo(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  // The closures capture a bare pointer to the graphic, so they rely on the graphic's life token
  // passed below.
  auto driver = std::make_unique<FloatDriver>([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha);
  return engine::detail::startTween(graphic.engine(), &graphic, graphic.lifeToken(), std::move(driver), duration);
}

Tween to(Engine& engine, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
  // A null target makes floatTween() treat the tween as having no lifetime to watch.
  return detail::floatTween(engine, nullptr, {}, std::move(getter), std::move(setter), end, duration);
}

Tween detail::floatTween(Engine& engine, const void* target, std::weak_ptr<LifeToken> life,
                         std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  // The tween is still made and still runs its duration; FloatDriver checks for the missing
  // function at each use.
  if (!getter || !setter) log::error("a float tween needs both a getter and a setter; the missing one is skipped");
  auto driver = std::make_unique<FloatDriver>(std::move(getter), std::move(setter), end);
  // An empty weak_ptr reports expired() just like one whose object has died, so this separate flag
  // must tell "no target" from "target destroyed".
  const bool hasLife = target != nullptr;
  return engine::detail::startTween(engine, target, hasLife ? std::move(life) : std::weak_ptr<LifeToken>(), std::move(driver),
                        duration, hasLife);
}

Tween delayedCall(Engine& engine, float delay, std::function<void()> callback) {
  // There is no driver and the duration is 0, so the delay is all there is to wait for. Delay and
  // callback can be set after registering because the runner does not start the tween before the
  // next frame.
  Tween call = engine::detail::startTween(engine, nullptr, {}, nullptr, 0.0f, false);
  return call.setDelay(delay).onComplete(std::move(callback));
}

}  // namespace engine::tween

namespace engine::detail {

Tween startTween(Engine& engine, const void* target, std::weak_ptr<LifeToken> targetLife,
                 std::unique_ptr<TweenDriver> driver, float duration, bool hasTargetLife) {
  // NaN compares false with < 0, so isfinite() is needed to catch it along with the infinities.
  if (duration < 0.0f || !std::isfinite(duration)) {
    log::error("a tween was given the duration " + std::to_string(duration) +
               "; it completes at once. Pass a duration of 0 or more seconds");
    duration = 0.0f;
  }
  auto core = std::make_shared<TweenCore>();
  core->target = target;
  core->targetLife = std::move(targetLife);
  core->hasTargetLife = hasTargetLife;
  core->duration = duration;
  core->driver = std::move(driver);
  return engine.tweens().add(std::move(core));
}

}  // namespace engine::detail
