#include "tools/datagen/icons.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/levels.h"

namespace datagen {
namespace {

// The little landscape the rings show: sky, a sun, hills; p runs over the stack from 0 to 1.
Rgb landscape(glm::vec2 p) {
  const float hill = 0.62f + 0.06f * std::sin(p.x * 6.0f + 0.8f);
  if (p.y > hill) return mix(hex(0x5DBB4E), hex(0x2F8A3A), (p.y - hill) / (1.0f - hill));
  if (glm::distance(p, glm::vec2(0.68f, 0.3f)) < 0.13f) return hex(0xFFD54A);
  return mix(hex(0x8FD3FF), hex(0xCFEFFF), p.y / hill);
}

// A stack seen from above: four square ring steps, the outermost `outer` from the centre to a side,
// each `width` of it wide with `gap` of it between, corners rounded by `rounding` of a step's
// half-size; the innermost is a whole square. Step k of four, outermost first.
struct RingSteps {
  float width, gap, rounding;
};

Sdf ringStep(glm::vec2 centre, float outer, int k, RingSteps steps) {
  const float width = outer * steps.width, gap = outer * steps.gap;
  const float half = outer - static_cast<float>(k) * (width + gap);
  const float radius = half * steps.rounding;
  return k == 3 ? box(centre, glm::vec2(half), radius)
                : subtract(box(centre, glm::vec2(half), radius), box(centre, glm::vec2(half - width), radius * 0.5f));
}

Canvas icon(int size, bool maskable) {
  const float s = static_cast<float>(size);
  const glm::vec2 centre{s * 0.5f, s * 0.5f};
  Canvas c(size, size, Rgb(0.0f), 0.0f);
  const Rgb top = hex(0x3C8CE8), bottom = hex(0x1F56A8);
  const auto blue = [&](glm::vec2 p) { return mix(top, bottom, p.y / s); };
  if (maskable) c.shade(blue);
  else c.fill(box(centre, {s * 0.5f, s * 0.5f}, s * 0.22f), blue);

  // Four square rings with gaps between, as nine-ring stacks look from above, on a soft shadow.
  const float outer = s * (maskable ? 0.27f : 0.33f);
  const glm::vec2 corner = centre - glm::vec2(outer);
  const auto picture = [&](glm::vec2 p) { return landscape((p - corner) / (2.0f * outer)); };
  c.fill(box(centre + glm::vec2(0.0f, s * 0.025f), glm::vec2(outer), outer * 0.12f), Rgb(0.0f), 0.3f);
  for (int k = 0; k < 4; ++k) {
    const Sdf ringShape = ringStep(centre, outer, k, {0.2f, 0.055f, 0.12f});
    c.fill(ringShape, hex(0x15305E));
    c.fill(ringShape, picture, 0.96f);
  }
  return c;
}

}  // namespace

Canvas paintSplash() {
  constexpr int kSize = 360, kCells = 3;
  constexpr float kCell = static_cast<float>(kSize) / kCells;
  const Canvas picture = paintPicture(levelPlans().front().picture, kSize, kSize);
  const auto at = [&](glm::vec2 p) {
    return picture.at(std::clamp(static_cast<int>(p.x), 0, kSize - 1), std::clamp(static_cast<int>(p.y), 0, kSize - 1));
  };
  // The picture, each cell's stack seen from above as four ring steps with a soft groove between,
  // and two cells still empty and pale: a player's next moves.
  Canvas c(kSize, kSize);
  c.shade([&](glm::vec2 p) { return mix(at(p), Rgb(0.0f), 0.35f); });
  const auto empty = [](int column, int row) { return (column == 2 && row == 0) || (column == 1 && row == 2); };
  for (int row = 0; row < kCells; ++row) {
    for (int column = 0; column < kCells; ++column) {
      const glm::vec2 centre{(static_cast<float>(column) + 0.5f) * kCell, (static_cast<float>(row) + 0.5f) * kCell};
      const float outer = kCell * 0.475f;
      if (empty(column, row)) {
        c.fill(box(centre, glm::vec2(outer), outer * 0.08f), [&](glm::vec2 p) { return mix(at(p), Rgb(1.0f), 0.6f); });
        continue;
      }
      for (int k = 0; k < 4; ++k) c.fill(ringStep(centre, outer, k, {0.22f, 0.035f, 0.08f}), at);
    }
  }
  return c;
}

std::vector<NamedSprite> paintIcons() {
  return {{"icon-180", icon(180, false)},
          {"icon-192", icon(192, false)},
          {"icon-512", icon(512, false)},
          {"icon-maskable-512", icon(512, true)}};
}

}  // namespace datagen
