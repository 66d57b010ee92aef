// The position shake: a path through random points around the start, back to the start at the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"

namespace engine::tween {
namespace {

glm::vec3 randomUnit(SeededRandom& random) {
  for (int tries = 0; tries < 8; ++tries) {
    const glm::vec3 v(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
    const float length = glm::length(v);
    if (length > 0.01f && length <= 1.0f) return v / length;
  }
  return {1.0f, 0.0f, 0.0f};
}

// A unit vector at right angles to the unit vector `axis`, in a random direction.
glm::vec3 randomPerpendicular(const glm::vec3& axis, SeededRandom& random) {
  glm::vec3 p = glm::cross(axis, randomUnit(random));
  if (glm::length(p) < 1e-3f) p = glm::cross(axis, std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
  return glm::normalize(p);
}

// The shake's points are offsets from the start: the first n alternate around the axis the strength
// points along (so a vertical-only shake swings up and down at full size), each turned up to
// `randomness` degrees off it; the path runs start, point 1, ..., point n, start.
std::vector<glm::vec3> shakePoints(float duration, const glm::vec3& strength, int vibrato, float randomness,
                                   bool fadeOut, SeededRandom& random) {
  const int count = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  std::vector<glm::vec3> points;
  points.reserve(static_cast<std::size_t>(count) + 2);
  points.emplace_back(0.0f);
  const float strengthLength = glm::length(strength);
  const glm::vec3 base = strengthLength > 0.0f ? strength / strengthLength : glm::vec3(0.0f, 1.0f, 0.0f);
  const float spread = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
  float sign = random.value01() < 0.5f ? 1.0f : -1.0f;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 axis = base * sign;
    const float angle = random.range(-spread, spread);
    const glm::vec3 turned = axis * std::cos(angle) + glm::cross(randomPerpendicular(axis, random), axis) * std::sin(angle);
    const float fade = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
    points.push_back(turned * strength * fade);
    sign = -sign;
  }
  points.emplace_back(0.0f);
  return points;
}

class ShakeDriver final : public engine::detail::TweenDriver {
 public:
  ShakeDriver(Transform& transform, std::vector<glm::vec3> points) : transform_(transform), points_(std::move(points)) {}

  void begin() override { start_ = transform_.localPosition(); }
  void apply(float e, bool snap) override {
    const glm::vec3 p = start_ + offsetAt(std::clamp(e, 0.0f, 1.0f));
    transform_.setLocalPosition(snap ? glm::round(p) : p);
  }
  // Exactly where it started, snapped or not.
  void finish(bool) override { transform_.setLocalPosition(start_); }
  void killed() override { transform_.setLocalPosition(start_); }

 private:
  glm::vec3 offsetAt(float e) const {
    const float segments = static_cast<float>(points_.size() - 1);
    const float s = e * segments;
    const auto i = std::min(static_cast<std::size_t>(s), points_.size() - 2);
    const float f = s - static_cast<float>(i);
    return points_[i] + (points_[i + 1] - points_[i]) * f;
  }

  Transform& transform_;
  std::vector<glm::vec3> points_;
  glm::vec3 start_{0.0f};
};

}  // namespace

Tween shakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
  Engine& engine = transform.sceneObject().engine();
  auto driver = std::make_unique<ShakeDriver>(
      transform, shakePoints(duration, strength, vibrato, randomness, fadeOut, engine.tweens().random()));
  return engine::detail::startTween(engine, &transform, transform.sceneObject().lifeToken(), std::move(driver),
                                    duration)
      .setEase(Ease::Linear)
      .setSnapping(snapping);
}

}  // namespace engine::tween
