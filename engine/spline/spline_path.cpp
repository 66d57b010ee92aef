/*
 * Turns a list of points into a curve that can be walked at even speed. Queries go through
 * refresh(), which compares the current points with the cached ones and, when they differ, samples
 * the curve into two parallel tables: places, and the distance walked to each. pointAt() then
 * searches the distances and blends two neighbouring places, while length() reads the last
 * distance.
 */
#include "engine/spline/spline_path.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

namespace engine {
namespace {

// Each span adds this many entries after the shared first one, so three distinct points give 65
// samples. Between samples the path is a straight line.
constexpr int kSamplesPerSpan = 32;

// Knot spacing of the centripetal kind: the square root of the distance between points.
float knotStep(const glm::vec3& a, const glm::vec3& b) { return std::max(std::sqrt(glm::distance(a, b)), 1e-6f); }

// The point at u in 0..1 between p1 and p2 (Barry and Goldman's pyramid form).
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
  // Point distances of 4, 9 and 16 give knots 0, 2, 5 and 9, so u = 0.5 evaluates the curve at t =
  // 3.5. At u = 0 every blend collapses to p1, and at u = 1 to p2, which is why neighbouring spans
  // meet.
  const float t0 = 0.0f;
  const float t1 = t0 + knotStep(p0, p1);
  const float t2 = t1 + knotStep(p1, p2);
  const float t3 = t2 + knotStep(p2, p3);
  const float t = t1 + (t2 - t1) * u;
  const glm::vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  const glm::vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  const glm::vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  const glm::vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  const glm::vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

}  // namespace

void SplinePath::setPoints(std::vector<glm::vec3> worldPoints) {
  explicitPoints_ = std::move(worldPoints);
  cacheValid_ = false;
}

std::vector<glm::vec3> SplinePath::points() const {
  if (!explicitPoints_.empty()) return explicitPoints_;
  std::vector<glm::vec3> out;
  out.reserve(transform().children().size());
  for (const Transform* child : transform().children()) out.push_back(child->position());
  return out;
}

// Points are compared by value on each query, so a child that was moved, added or removed is
// noticed without any notification.
void SplinePath::refresh() const {
  std::vector<glm::vec3> current = points();
  // Repeated points would make a span of zero length; the curve is the same without them.
  current.erase(std::unique(current.begin(), current.end()), current.end());
  if (cacheValid_ && current == cachedPoints_) return;
  // Stored before sampling, because curvePoint() reads the cached points.
  cachedPoints_ = std::move(current);
  cacheValid_ = true;
  samples_.clear();
  cumulative_.clear();
  // With fewer than two points both tables stay empty; length() and pointAt() handle that case
  // before reading them.
  if (cachedPoints_.size() < 2) return;
  const std::size_t spans = cachedPoints_.size() - 1;
  samples_.push_back(cachedPoints_.front());
  cumulative_.push_back(0.0f);
  for (std::size_t span = 0; span < spans; ++span) {
    for (int i = 1; i <= kSamplesPerSpan; ++i) {
      const glm::vec3 p = i == kSamplesPerSpan ? cachedPoints_[span + 1]
                                               : curvePoint(span, static_cast<float>(i) / kSamplesPerSpan);
      // The distance goes in first, while samples_.back() is still the previous sample.
      cumulative_.push_back(cumulative_.back() + glm::distance(samples_.back(), p));
      samples_.push_back(p);
    }
  }
}

// Needs span + 1 to be a valid index into the cached points. For an end span from x = 1 to x = 3,
// the mirrored neighbours lie at x = -1 and x = 5.
glm::vec3 SplinePath::curvePoint(std::size_t span, float u) const {
  const std::vector<glm::vec3>& p = cachedPoints_;
  const glm::vec3& p1 = p[span];
  const glm::vec3& p2 = p[span + 1];
  // The ends continue straight on, mirrored through the end point, so the path starts and ends
  // heading towards its neighbour.
  const glm::vec3 p0 = span > 0 ? p[span - 1] : p1 * 2.0f - p2;
  const glm::vec3 p3 = span + 2 < p.size() ? p[span + 2] : p2 * 2.0f - p1;
  return catmullRom(p0, p1, p2, p3, u);
}

float SplinePath::length() const {
  refresh();
  return cumulative_.empty() ? 0.0f : cumulative_.back();
}

glm::vec3 SplinePath::pointAt(float position) const {
  refresh();
  if (cachedPoints_.empty()) return transform().position();
  if (cachedPoints_.size() == 1) return cachedPoints_.front();
  // std::clamp would let a NaN through, so it is turned into the start of the path.
  const float clamped = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
  const float target = clamped * cumulative_.back();
  // Finds the first sample at or beyond the target. With distances 0, 2, 6 and position 0.5 the
  // target is 3, so i is 2 and the result lies a quarter of the way from sample 1 to sample 2.
  const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), target);
  // Position 0 lands here; without this return, i - 1 would wrap below zero.
  if (it == cumulative_.begin()) return samples_.front();
  if (it == cumulative_.end()) return samples_.back();
  const std::size_t i = static_cast<std::size_t>(it - cumulative_.begin());
  const float segment = cumulative_[i] - cumulative_[i - 1];
  const float along = segment > 0.0f ? (target - cumulative_[i - 1]) / segment : 0.0f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * along;
}

}  // namespace engine
