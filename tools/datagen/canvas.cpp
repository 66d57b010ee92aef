/*
 * Draws shapes into a float picture held in memory. A shape is a function that takes a point and
 * gives its signed distance to the outline in pixels, negative inside; unite, subtract and rotated
 * wrap such functions into new ones. Canvas samples a shape at pixel centres, turns distance into
 * coverage and composites the colour over what is already there, so the order of calls decides
 * what covers what. Colour and alpha lie in two row-major arrays under one index until rgba8
 * interleaves them as bytes.
 */
#include "tools/datagen/canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen {

Rgb hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f};
}

Rgb mix(const Rgb& a, const Rgb& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Sdf circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Sdf ellipse(glm::vec2 centre, glm::vec2 radii) {
  // A scaled circle: exact enough for anti-aliasing when the radii are not too different.
  const float k = std::min(radii.x, radii.y);
  return [=](glm::vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * k; };
}

Sdf box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
  return [=](glm::vec2 p) {
    // The corner radius is taken out of the half size here and given back below, so rounding does
    // not grow the box. With half size (10, 5) and radius 2, a point 10 right of the centre has q
    // = (2, -3), giving 2 + 0 - 2 = 0, on the edge.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

Sdf capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The floor under the divisor covers a == b, where the capsule becomes a circle.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
  };
}

Sdf polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const glm::vec2 e = v[j] - v[i];
      const glm::vec2 w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Each edge crossed by a horizontal ray from p flips the sign, so the winding direction does
      // not matter. One height test is inclusive and the other strict, so a ray passing through a
      // shared vertex counts one crossing, not two.
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf ring(glm::vec2 centre, float radius, float halfWidth) {
  return [=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - halfWidth; };
}

Sdf unite(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Sdf subtract(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf rotated(Sdf shape, glm::vec2 pivot, float radians) {
  // Turning the sample point back turns the shape forward: after a quarter turn, what lay at (10,
  // 0) from the pivot shows at (0, 10).
  const float c = std::cos(-radians), s = std::sin(-radians);
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - pivot;
    return shape(pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y));
  };
}

Canvas::Canvas(int width, int height, Rgb background, float backgroundAlpha)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width * height), background),
      alpha_(static_cast<std::size_t>(width * height), backgroundAlpha) {}

void Canvas::blend(std::size_t index, const Rgb& colour, float coverage) {
  // "Over" compositing, so shapes on a transparent canvas keep their own colour at soft edges.
  const float below = alpha_[index];
  const float out = coverage + below * (1.0f - coverage);
  if (out <= 0.0f) return;
  pixels_[index] = (colour * coverage + pixels_[index] * below * (1.0f - coverage)) / out;
  alpha_[index] = out;
}

// Replaces colour only; alpha stays, so transparent pixels remain transparent.
void Canvas::shade(const std::function<Rgb(glm::vec2)>& colourAt) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<std::size_t>(y * width_ + x)] = colourAt({x + 0.5f, y + 0.5f});
}

void Canvas::fill(const Sdf& shape, const Rgb& colour, float alpha, glm::vec4 bounds) {
  fill(shape, [&](glm::vec2) { return colour; }, alpha, bounds);
}

void Canvas::fill(const Sdf& shape, const std::function<Rgb(glm::vec2)>& colourAt, float alpha, glm::vec4 bounds) {
  int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
  // Bounds are left, top, right, bottom; a right edge of 0 or less means the whole canvas. The
  // 2-pixel margin makes up for truncation and leaves room for the soft edge, but a shape reaching
  // further is cut off.
  if (bounds.z > 0) {
    x0 = std::max(0, static_cast<int>(bounds.x) - 2);
    y0 = std::max(0, static_cast<int>(bounds.y) - 2);
    x1 = std::min(width_, static_cast<int>(bounds.z) + 2);
    y1 = std::min(height_, static_cast<int>(bounds.w) + 2);
  }
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p{x + 0.5f, y + 0.5f};
      // The edge is a ramp one pixel wide: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
      const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f) * alpha;
      if (coverage <= 0.0f) continue;
      blend(static_cast<std::size_t>(y * width_ + x), colourAt(p), coverage);
    }
}

void Canvas::glow(const Sdf& shape, const Rgb& colour, float radius, float alpha) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float d = shape({x + 0.5f, y + 0.5f});
      if (d > radius) continue;
      // The inside gets full strength too, so a glow tints a shape drawn before it. At half the
      // radius t is 0.5 and the strength a quarter of alpha.
      const float t = d <= 0.0f ? 1.0f : 1.0f - d / radius;
      blend(static_cast<std::size_t>(y * width_ + x), colour, t * t * alpha);
    }
}

std::vector<std::uint8_t> Canvas::rgba8() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 4);
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    for (int c = 0; c < 3; ++c) out.push_back(byte(pixels_[i][c]));
    out.push_back(byte(alpha_[i]));
  }
  return out;
}

namespace {

float hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result spans 0 to 1, both included.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float noise1(float x, std::uint32_t seed) {
  // Floor, not truncation, keeps the fraction in range below zero: -0.25 lies in cell -1 at 0.75.
  const float fx = std::floor(x);
  const auto ix = static_cast<std::int32_t>(fx);
  return glm::mix(hash(ix, 0, seed), hash(ix + 1, 0, seed), smooth(x - fx));
}

float noise2(glm::vec2 p, std::uint32_t seed) {
  const glm::vec2 f = glm::floor(p);
  const auto ix = static_cast<std::int32_t>(f.x), iy = static_cast<std::int32_t>(f.y);
  const float tx = smooth(p.x - f.x), ty = smooth(p.y - f.y);
  const float a = glm::mix(hash(ix, iy, seed), hash(ix + 1, iy, seed), tx);
  const float b = glm::mix(hash(ix, iy + 1, seed), hash(ix + 1, iy + 1, seed), tx);
  return glm::mix(a, b, ty);
}

float fractal2(glm::vec2 p, std::uint32_t seed, int octaves) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += noise2(p, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
    norm += amp;
    p *= 2.0f;
    amp *= 0.5f;
  }
  // Dividing by the summed weights, 0.875 for three octaves, keeps the result within 0 to 1; at
  // least one octave is needed.
  return sum / norm;
}

}  // namespace datagen
