/*
 * Paints a mountain lake at sunset by working out each pixel's colour from its position alone.
 * Within one pixel the order is back to front: sky, three ridges, forest, then the lake, which
 * replaces what was there, and grain last. The lake calls ridge again with the same layers, which
 * is what makes the reflection match the mountains above it.
 */
#include "tools/datagen/photo.h"

#include <algorithm>
#include <cmath>

namespace datagen {
namespace {

// The height of a mountain ridge across the picture, in 0..1 of its height from the top.
float ridge(float u, float base, float amplitude, std::uint32_t seed) {
  // The seed also picks the row of the 2D noise, so layers with different seeds get different
  // outlines.
  const float n = fractal2({u * 3.0f, static_cast<float>(seed % 97)}, seed, 5);
  // Folds the noise into a crest: 1 where it crosses 0.5, falling to 0 where it reaches 0 or 1.
  // Subtracting from base raises the ridge, as v runs downwards.
  const float peak = 1.0f - std::abs(noise1(u * 1.7f, seed + 3) * 2.0f - 1.0f);
  return base - amplitude * (0.55f * n + 0.45f * peak);
}

}  // namespace

Canvas paintPhoto(int width, int height) {
  Canvas canvas(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float horizon = 0.62f;
  const glm::vec2 sun{0.68f, 0.43f};
  const Rgb zenith = hex(0x1B3358), glowSky = hex(0xF6A25E), haze = hex(0xFBD9A8);
  const Rgb farRock = hex(0x6E6A8E), midRock = hex(0x3E3F5E), nearRock = hex(0x1F2437), forest = hex(0x142019);
  canvas.shade([&](glm::vec2 p) {
    const float u = p.x / w, v = p.y / h;
    // Sky: deep blue above, warm towards the sun and the horizon, a few soft clouds.
    const float toSun = glm::distance(glm::vec2(u, v * 1.3f), glm::vec2(sun.x, sun.y * 1.3f));
    // Positions are shares of width and height, with the vertical one stretched by 1.3 when
    // measuring distance to the sun. At 1200 x 1600 this keeps the disc nearly round: 0.035 is 42
    // pixels across and about 43 down.
    Rgb sky = mix(zenith, glowSky, std::clamp(v / horizon, 0.0f, 1.0f) * 0.85f);
    sky = mix(sky, haze, std::exp(-toSun * 7.0f) * 0.9f);
    const float cloud = std::clamp((fractal2({u * 4.0f, v * 12.0f}, 11, 5) - 0.55f) * 3.0f, 0.0f, 1.0f) *
                        std::clamp(1.0f - v / 0.45f, 0.0f, 1.0f);
    sky = mix(sky, mix(hex(0xE98F6B), haze, std::exp(-toSun * 5.0f)), cloud * 0.7f);
    // The disc's edge blends over 0.005: full strength is reached at a distance of 0.03.
    if (toSun < 0.035f) sky = mix(sky, hex(0xFFF6DA), std::clamp((0.035f - toSun) * 200.0f, 0.0f, 1.0f));

    Rgb colour = sky;
    // Listed far to near, since a later layer paints over an earlier one.
    const struct {
      float base, amplitude;
      std::uint32_t seed;
      Rgb rock;
    } layers[] = {{horizon - 0.02f, 0.22f, 5, farRock}, {horizon + 0.0f, 0.14f, 17, midRock}, {horizon + 0.01f, 0.07f, 29, nearRock}};
    float depth = 0.0f;
    for (const auto& layer : layers) {
      const float top = ridge(u, layer.base, layer.amplitude, layer.seed);
      if (v > top && v < horizon) {
        // Lit from the sun's side, hazier the farther it is.
        const float shade = 0.8f + 0.4f * (fractal2({u * 30.0f, v * 30.0f}, layer.seed + 1, 3) - 0.5f);
        colour = mix(layer.rock * shade, haze, 0.25f * (1.0f - depth));
        if (v - top < 0.01f + 0.02f * noise1(u * 40.0f, layer.seed)) colour = mix(colour, hex(0xF3E6E0), 0.6f * (1.0f - depth));
      }
      // Depth runs 0, 0.35, 0.7, so the haze share falls from 0.25 to about 0.16 and 0.075.
      depth += 0.35f;
    }
    // A dark band of forest along the shore.
    const float trees = horizon - 0.012f - 0.03f * std::pow(noise1(u * 90.0f, 41), 3.0f);
    if (v > trees && v < horizon) colour = forest;
    if (v >= horizon) {
      // The lake mirrors what stands above it, darker and broken by ripples.
      const float mirrored = horizon - (v - horizon) * 1.1f;
      const float ripple = 0.004f * std::sin(v * 900.0f + 6.0f * noise1(u * 20.0f, 53));
      const glm::vec2 q{(u + ripple) * w, std::max(0.0f, mirrored) * h};
      (void)q;
      Rgb reflected = mix(zenith, glowSky, std::clamp(mirrored / horizon, 0.0f, 1.0f) * 0.85f);
      reflected = mix(reflected, haze, std::exp(-glm::distance(glm::vec2(u + ripple, mirrored * 1.3f), glm::vec2(sun.x, sun.y * 1.3f)) * 7.0f) * 0.8f);
      for (const auto& layer : layers)
        if (mirrored > ridge(u + ripple, layer.base, layer.amplitude, layer.seed) && mirrored < horizon) reflected = layer.rock;
      if (mirrored > horizon - 0.03f) reflected = forest;
      const float nearShore = std::clamp((v - horizon) / (1.0f - horizon), 0.0f, 1.0f);
      colour = mix(reflected * 0.75f, hex(0x0E1A24), nearShore * 0.6f);
      if (v > 0.9f) colour = mix(colour, hex(0x2A2418), std::clamp((v - 0.9f) * 10.0f * (0.6f + 0.4f * noise1(u * 30.0f, 61)), 0.0f, 1.0f));
    }
    // A camera's grain.
    const float grain = (noise2(p * 0.9f, 71) - 0.5f) * 0.05f;
    return glm::clamp(colour + Rgb(grain), Rgb(0.0f), Rgb(1.0f));
  });
  return canvas;
}

}  // namespace datagen
