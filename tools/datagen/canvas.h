#pragma once
// A small anti-aliased painter for generating the game's pictures: a float RGBA canvas and signed
// distance shapes blended onto it. Coordinates are in pixels with the origin at the top left.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace datagen {

using Rgb = glm::vec3;

Rgb hex(std::uint32_t rgb);
Rgb mix(const Rgb& a, const Rgb& b, float t);

// Signed distance from a point to a shape: negative inside, in pixels.
using Sdf = std::function<float(glm::vec2)>;

Sdf circle(glm::vec2 centre, float radius);
Sdf ellipse(glm::vec2 centre, glm::vec2 radii);
Sdf box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius = 0.0f);
Sdf capsule(glm::vec2 a, glm::vec2 b, float radius);
Sdf polygon(std::vector<glm::vec2> points);
Sdf ring(glm::vec2 centre, float radius, float halfWidth);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf rotated(Sdf shape, glm::vec2 pivot, float radians);

class Canvas {
 public:
  Canvas(int width, int height, Rgb background = Rgb(1.0f), float backgroundAlpha = 1.0f);

  int width() const { return width_; }
  int height() const { return height_; }

  // Paints every pixel with a colour chosen per pixel.
  void shade(const std::function<Rgb(glm::vec2)>& colourAt);
  // Blends a shape in, anti-aliased over about one pixel, limited to the bounding box given.
  void fill(const Sdf& shape, const Rgb& colour, float alpha = 1.0f, glm::vec4 bounds = {-1, -1, -1, -1});
  // Like fill, but the colour may vary over the shape.
  void fill(const Sdf& shape, const std::function<Rgb(glm::vec2)>& colourAt, float alpha = 1.0f,
            glm::vec4 bounds = {-1, -1, -1, -1});
  // A soft glow: alpha falls off with the distance outside the shape.
  void glow(const Sdf& shape, const Rgb& colour, float radius, float alpha);

  Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  float alphaAt(int x, int y) const { return alpha_[static_cast<std::size_t>(y * width_ + x)]; }
  // 8-bit RGBA rows from the top.
  std::vector<std::uint8_t> rgba8() const;

 private:
  int width_;
  int height_;
  void blend(std::size_t index, const Rgb& colour, float coverage);

  std::vector<Rgb> pixels_;
  std::vector<float> alpha_;
};

// Smooth 1D and 2D value noise in [0, 1], fixed by a seed.
float noise1(float x, std::uint32_t seed);
float noise2(glm::vec2 p, std::uint32_t seed);
// Sum of octaves of noise2.
float fractal2(glm::vec2 p, std::uint32_t seed, int octaves);

}  // namespace datagen
