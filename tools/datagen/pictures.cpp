/*
 * Paints each level's picture and its small filler tile from a theme, a palette and a seed.
 * paintPicture sets up the canvas, a Frame that turns fractions into pixels and one random
 * generator, then hands them to the painter of the theme. A painter covers the background with
 * shade and lays shapes over it from back to front, so the order of calls decides what hides what.
 * Draws come from the one generator in sequence, so an added or removed draw changes what is
 * painted after it.
 */
#include "tools/datagen/pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace datagen {
namespace {

constexpr float kPi = 3.14159265f;

// Positions are fractions of width and height, lengths fractions of the shorter side, so circles
// stay round and objects keep their proportions on tall pictures. On 640 x 768, at(0.5, 0.5) is
// (320, 384) and s(0.1) is 64.
struct Frame {
  float w, h;
  glm::vec2 at(float u, float v) const { return {u * w, v * h}; }
  float s(float f) const { return f * std::min(w, h); }
};

Rgb verticalGradient(glm::vec2 p, const Frame& f, const Rgb& top, const Rgb& bottom) {
  return mix(top, bottom, p.y / f.h);
}

void sun(Canvas& c, glm::vec2 centre, float radius, const Rgb& colour) {
  c.glow(circle(centre, radius), colour, radius * 1.6f, 0.45f);
  c.fill(circle(centre, radius), colour);
}

void cloud(Canvas& c, glm::vec2 p, float size, const Rgb& colour) {
  // The parts are joined before filling, so the 0.92 alpha is blended once; separate fills would
  // show where they overlap.
  Sdf s = circle(p, size);
  s = unite(s, circle(p + glm::vec2(-size * 0.9f, size * 0.35f), size * 0.7f));
  s = unite(s, circle(p + glm::vec2(size * 0.95f, size * 0.3f), size * 0.75f));
  s = unite(s, box(p + glm::vec2(0, size * 0.55f), {size * 1.6f, size * 0.45f}, size * 0.4f));
  c.fill(s, colour, 0.92f, {p.x - size * 2.6f, p.y - size * 1.2f, p.x + size * 2.6f, p.y + size * 1.2f});
}

// A mountain or hill layer: everything below a noisy skyline.
void ridge(Canvas& c, const Frame& f, float baseV, float amplitude, float frequency, std::uint32_t seed,
           const Rgb& top, const Rgb& bottom) {
  // The value is the height difference to the skyline rather than the true distance. It is
  // negative below the line because y grows downwards, so everything under it is filled down to
  // the bottom edge.
  c.fill(
      [&](glm::vec2 p) {
        const float u = p.x / f.w;
        // The weights add up to 1, so n stays in 0 to 1 like noise1 itself. The second, finer wave
        // takes another seed so it doesn't echo the first.
        const float n = noise1(u * frequency, seed) * 0.65f + noise1(u * frequency * 2.7f, seed + 7) * 0.35f;
        // The line stays between baseV - amplitude and baseV: 0.5 and 0.2 put it from 0.3 to 0.5
        // of the height.
        const float skyline = (baseV - amplitude * n) * f.h;
        return skyline - p.y;
      },
      [&](glm::vec2 p) { return mix(top, bottom, (p.y / f.h - (baseV - amplitude)) / (1.0f - baseV + amplitude)); });
}

void tree(Canvas& c, glm::vec2 base, float height, const Rgb& leaves, const Rgb& trunk) {
  const float w = height * 0.32f;
  c.fill(box(base + glm::vec2(0, -height * 0.12f), {height * 0.05f, height * 0.14f}), trunk);
  for (int i = 0; i < 3; ++i) {
    // Tiers start 0.2, 0.45 and 0.7 of the height above base and are 0.42 tall, so each overlaps
    // the one below by 0.17. The tip ends at 1.12 times height.
    const float y = base.y - height * (0.2f + 0.25f * static_cast<float>(i));
    const float ww = w * (1.0f - 0.22f * static_cast<float>(i));
    c.fill(polygon({{base.x - ww, y}, {base.x + ww, y}, {base.x, y - height * 0.42f}}),
           mix(leaves, Rgb(1.0f), 0.08f * static_cast<float>(i)));
  }
}

void house(Canvas& c, glm::vec2 base, float size, const Rgb& wall, const Rgb& roof) {
  // base is the middle of the ground line. The wall rises 0.7 of size and the roof starts at 0.68,
  // so no gap shows between them.
  c.fill(box(base + glm::vec2(0, -size * 0.35f), {size * 0.5f, size * 0.35f}), wall);
  c.fill(polygon({{base.x - size * 0.62f, base.y - size * 0.68f},
                  {base.x + size * 0.62f, base.y - size * 0.68f},
                  {base.x, base.y - size * 1.15f}}),
         roof);
  c.fill(box(base + glm::vec2(-size * 0.2f, -size * 0.4f), {size * 0.11f, size * 0.11f}), hex(0xFFE9A8));
  c.fill(box(base + glm::vec2(size * 0.22f, -size * 0.2f), {size * 0.11f, size * 0.2f}), roof * 0.7f);
}

void paintLandscape(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  c.shade([&](glm::vec2 p) { return verticalGradient(p, f, pal.a, pal.b); });
  sun(c, f.at(0.72f, 0.2f), f.s(0.1f), pal.e);
  for (int i = 0; i < 3; ++i)
    cloud(c, f.at(rng.range(0.12f, 0.88f), rng.range(0.08f, 0.3f)), f.s(rng.range(0.04f, 0.07f)), Rgb(1.0f));
  // Three ridges from far to near, each lower on the picture. The farthest takes on the sky's
  // colours to look distant, and the seed offsets give each its own skyline.
  ridge(c, f, 0.5f, 0.2f, 3.0f, seed, mix(pal.c, pal.a, 0.55f), mix(pal.c, pal.b, 0.4f));
  ridge(c, f, 0.62f, 0.14f, 4.0f, seed + 11, mix(pal.c, pal.d, 0.3f), pal.c);
  ridge(c, f, 0.76f, 0.08f, 2.5f, seed + 23, pal.d, mix(pal.d, Rgb(0.0f), 0.35f));
  for (int i = 0; i < 7; ++i) {
    const glm::vec2 base = f.at(rng.range(0.05f, 0.95f), rng.range(0.8f, 0.97f));
    tree(c, base, f.s(rng.range(0.12f, 0.2f)), mix(pal.d, Rgb(0.0f), 0.3f), hex(0x6B4A2B));
  }
  house(c, f.at(0.3f, 0.86f), f.s(0.14f), hex(0xF4EBD9), hex(0xC0392B));
}

void boat(Canvas& c, glm::vec2 p, float size, const Rgb& sail, const Rgb& hull) {
  c.fill(polygon({{p.x - size, p.y}, {p.x + size, p.y}, {p.x + size * 0.7f, p.y + size * 0.35f},
                  {p.x - size * 0.7f, p.y + size * 0.35f}}),
         hull);
  c.fill(box(p + glm::vec2(0, -size * 0.6f), {size * 0.03f, size * 0.6f}), hull * 0.6f);
  c.fill(polygon({{p.x + size * 0.08f, p.y - size * 1.25f}, {p.x + size * 0.08f, p.y - size * 0.1f},
                  {p.x + size * 0.85f, p.y - size * 0.1f}}),
         sail);
  c.fill(polygon({{p.x - size * 0.05f, p.y - size * 1.0f}, {p.x - size * 0.05f, p.y - size * 0.1f},
                  {p.x - size * 0.6f, p.y - size * 0.1f}}),
         mix(sail, Rgb(1.0f), 0.4f));
}

void paintSeaside(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  const float horizon = 0.45f;
  c.shade([&](glm::vec2 p) {
    // Both halves rescale v to 0 to 1 over their own part, so the sky's gradient ends and the
    // sea's starts exactly at the horizon.
    const float v = p.y / f.h;
    if (v < horizon) return mix(pal.a, pal.b, v / horizon);
    return mix(pal.c, mix(pal.c, Rgb(0.0f), 0.45f), (v - horizon) / (1.0f - horizon));
  });
  sun(c, f.at(0.3f, horizon - 0.06f), f.s(0.11f), pal.e);
  for (int i = 0; i < 2; ++i) cloud(c, f.at(rng.range(0.5f, 0.9f), rng.range(0.08f, 0.22f)), f.s(0.05f), Rgb(1.0f));
  for (int row = 0; row < 9; ++row) {
    // Wave rows run from 0.49 to 0.97 of the height, and their strokes thicken from 0.004 to 0.02
    // of the shorter side, so the lower ones look nearer.
    const float v = horizon + 0.04f + 0.06f * static_cast<float>(row);
    for (int k = 0; k < 7; ++k) {
      const float u = rng.range(0.0f, 1.0f);
      const glm::vec2 a = f.at(u, v), b = f.at(u + rng.range(0.05f, 0.12f), v);
      c.fill(capsule(a, b, f.s(0.004f + 0.002f * static_cast<float>(row))), mix(pal.c, Rgb(1.0f), 0.45f), 0.7f);
    }
  }
  // The lighthouse on its cliff, on the right.
  c.fill(polygon({f.at(0.62f, 1.0f), f.at(0.7f, 0.66f), f.at(0.86f, 0.6f), f.at(1.0f, 0.58f), f.at(1.0f, 1.0f)}),
         pal.d);
  const glm::vec2 lh = f.at(0.82f, 0.6f);
  const float lw = f.s(0.05f), lhh = f.h * 0.32f;
  for (int band = 0; band < 5; ++band) {
    const float y0 = lh.y - lhh * static_cast<float>(band) / 5.0f;
    // taper1 of one band equals taper0 of the next, so the sides join in one line. The half width
    // falls from 1.0 to 0.75 of lw over the five bands.
    const float taper0 = 1.0f - 0.25f * static_cast<float>(band) / 5.0f;
    const float taper1 = 1.0f - 0.25f * static_cast<float>(band + 1) / 5.0f;
    c.fill(polygon({{lh.x - lw * taper0, y0}, {lh.x + lw * taper0, y0}, {lh.x + lw * taper1, y0 - lhh / 5.0f},
                    {lh.x - lw * taper1, y0 - lhh / 5.0f}}),
           band % 2 == 0 ? hex(0xF2F2F2) : hex(0xD64541));
  }
  // Lies half the lamp box's height above the tower top, so the box rests on it; its half width of
  // 0.75 lw matches the tapered top.
  const glm::vec2 lamp = lh - glm::vec2(0, lhh + lw * 0.5f);
  c.glow(circle(lamp, lw * 0.6f), hex(0xFFF3B0), lw * 4.0f, 0.55f);
  c.fill(box(lamp, {lw * 0.75f, lw * 0.5f}), hex(0xFFF3B0));
  c.fill(polygon({lamp + glm::vec2(-lw, -lw * 0.5f), lamp + glm::vec2(lw, -lw * 0.5f), lamp + glm::vec2(0, -lw * 1.4f)}),
         hex(0x2C3E50));
  boat(c, f.at(0.22f, 0.68f), f.s(0.1f), hex(0xFFFFFF), hex(0x8E4B2F));
  boat(c, f.at(0.5f, 0.56f), f.s(0.05f), hex(0xFFD56B), hex(0x5D3A1A));
  (void)seed;
}

void flower(Canvas& c, glm::vec2 p, float r, int petals, const Rgb& petal, const Rgb& heart, float turn) {
  for (int i = 0; i < petals; ++i) {
    const float a = turn + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(petals);
    const glm::vec2 d{std::cos(a), std::sin(a)};
    // A petal reaches 0.62 + 0.42 = 1.04 r from p, inside the bounds of 1.2 r. Petals with an odd
    // index are a little lighter.
    c.fill(ellipse(p + d * r * 0.62f, {r * 0.42f, r * 0.42f}), mix(petal, Rgb(1.0f), 0.12f * static_cast<float>(i % 2)),
           1.0f, {p.x - r * 1.2f, p.y - r * 1.2f, p.x + r * 1.2f, p.y + r * 1.2f});
  }
  c.fill(circle(p, r * 0.34f), heart);
  c.fill(circle(p + glm::vec2(-r * 0.08f, -r * 0.08f), r * 0.12f), mix(heart, Rgb(1.0f), 0.5f));
}

void paintFlowers(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  c.shade([&](glm::vec2 p) {
    const float n = fractal2(p / f.s(0.25f), seed, 3);
    return mix(mix(pal.a, pal.b, p.y / f.h), pal.b, n * 0.35f);
  });
  const Rgb colours[] = {pal.c, pal.d, pal.e, mix(pal.c, pal.e, 0.5f)};
  for (int i = 0; i < 16; ++i) {
    const glm::vec2 p = f.at(rng.range(0.06f, 0.94f), rng.range(0.06f, 0.94f));
    const float r = f.s(rng.range(0.06f, 0.12f));
    const glm::vec2 leafDir{rng.range(-1.0f, 1.0f), 1.0f};
    // The pivot is the flower's centre, so the turn moves the leaf around the flower instead of
    // spinning it in place. It is painted first, so petals lie on top where they meet.
    c.fill(rotated(ellipse(p + glm::vec2(r * 0.9f, r * 0.9f), {r * 0.55f, r * 0.22f}), p, 0.7f),
           mix(hex(0x2E7D32), pal.b, 0.2f));
    (void)leafDir;
    // Petal count and colour both follow i % 4, so each colour keeps its own count, from 5 to 8.
    flower(c, p, r, 5 + i % 4, colours[i % 4], hex(0xFFC928), rng.range(0.0f, kPi));
  }
}

void balloon(Canvas& c, glm::vec2 p, float r, const Rgb& a, const Rgb& b) {
  const Sdf shape = unite(ellipse(p, {r * 0.85f, r}), polygon({{p.x - r * 0.55f, p.y + r * 0.7f},
                                                             {p.x + r * 0.55f, p.y + r * 0.7f},
                                                             {p.x + r * 0.2f, p.y + r * 1.25f},
                                                             {p.x - r * 0.2f, p.y + r * 1.25f}}));
  c.fill(shape, [&](glm::vec2 q) {
    // Adding 0.5 centres stripe 0 on p.x. Left of it the index is negative: an offset of -0.3 r
    // gives floor(-0.38) = -1.
    const float stripe = std::floor((q.x - p.x) / (r * 0.34f) + 0.5f);
    // In C++ -1 % 2 is -1, so comparing with 0 sorts the odd stripes correctly on both sides,
    // where a test for 1 would miss the left ones.
    return (static_cast<int>(stripe) % 2 == 0) ? a : b;
  }, 1.0f, {p.x - r, p.y - r, p.x + r, p.y + r * 1.3f});
  c.fill(circle(p + glm::vec2(-r * 0.35f, -r * 0.45f), r * 0.16f), Rgb(1.0f), 0.35f);
  c.fill(capsule(p + glm::vec2(-r * 0.2f, r * 1.25f), p + glm::vec2(-r * 0.16f, r * 1.5f), r * 0.02f), hex(0x5D4037));
  c.fill(capsule(p + glm::vec2(r * 0.2f, r * 1.25f), p + glm::vec2(r * 0.16f, r * 1.5f), r * 0.02f), hex(0x5D4037));
  c.fill(box(p + glm::vec2(0, r * 1.6f), {r * 0.2f, r * 0.13f}, r * 0.04f), hex(0x8D6E63));
}

void paintBalloons(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  c.shade([&](glm::vec2 p) { return verticalGradient(p, f, pal.a, pal.b); });
  for (int i = 0; i < 4; ++i)
    cloud(c, f.at(rng.range(0.1f, 0.9f), rng.range(0.1f, 0.6f)), f.s(rng.range(0.03f, 0.06f)), Rgb(1.0f));
  ridge(c, f, 0.82f, 0.12f, 2.0f, seed, mix(pal.d, Rgb(1.0f), 0.2f), pal.d);
  ridge(c, f, 0.92f, 0.08f, 3.0f, seed + 5, mix(pal.d, Rgb(0.0f), 0.15f), mix(pal.d, Rgb(0.0f), 0.35f));
  // x and y are the place and z the radius, all as Frame fractions. The colour pairs below belong
  // to the spots by index, so both tables need the same length.
  const glm::vec3 spots[] = {{0.3f, 0.3f, 0.14f}, {0.7f, 0.22f, 0.11f}, {0.58f, 0.55f, 0.16f}, {0.2f, 0.62f, 0.08f},
                             {0.86f, 0.5f, 0.07f}};
  const Rgb colours[][2] = {{pal.c, hex(0xFFFFFF)}, {pal.e, pal.c}, {hex(0xF9D423), pal.e}, {pal.e, hex(0xFFFFFF)},
                            {pal.c, hex(0xF9D423)}};
  for (int i = 0; i < 5; ++i)
    balloon(c, f.at(spots[i].x, spots[i].y), f.s(spots[i].z), colours[i][0], colours[i][1]);
}

void paintNightCity(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  c.shade([&](glm::vec2 p) { return verticalGradient(p, f, pal.a, pal.b); });
  for (int i = 0; i < 90; ++i) {
    const glm::vec2 p = f.at(rng.range(0.0f, 1.0f), rng.range(0.0f, 0.6f));
    c.fill(circle(p, f.s(rng.range(0.002f, 0.006f))), Rgb(1.0f), rng.range(0.5f, 1.0f));
  }
  const glm::vec2 moon = f.at(0.74f, 0.18f);
  c.glow(circle(moon, f.s(0.08f)), pal.e, f.s(0.16f), 0.35f);
  // Cutting away a smaller disc shifted right and up leaves a crescent on the lower left, while
  // the glow before it comes from the full disc.
  c.fill(subtract(circle(moon, f.s(0.08f)), circle(moon + glm::vec2(f.s(0.04f), -f.s(0.02f)), f.s(0.07f))), pal.e);
  // The far row comes first, tinted towards the sky and mostly taller, so it shows above the near
  // row.
  for (int layer = 0; layer < 2; ++layer) {
    // Starts just off the left edge so no gap shows there. Each step adds a building's width, at
    // least 0.08 of the shorter side, so the loop ends past the right edge.
    float x = -f.s(0.02f);
    while (x < f.w) {
      const float bw = f.s(rng.range(0.08f, 0.16f));
      const float bh = f.h * rng.range(layer == 0 ? 0.3f : 0.18f, layer == 0 ? 0.55f : 0.4f);
      const Rgb body = layer == 0 ? mix(pal.c, pal.a, 0.3f) : pal.c;
      c.fill(box({x + bw * 0.5f, f.h - bh * 0.5f}, {bw * 0.5f, bh * 0.5f}), body, 1.0f,
             {x, f.h - bh, x + bw, f.h});
      if (layer == 1) {
        // Only the near row gets windows. Each place in the grid draws a number, and about 55
        // percent are lit.
        for (float wy = f.h - bh + f.s(0.03f); wy < f.h - f.s(0.02f); wy += f.s(0.045f))
          for (float wx = x + f.s(0.02f); wx < x + bw - f.s(0.02f); wx += f.s(0.035f))
            if (rng.value01() < 0.55f)
              c.fill(box({wx + f.s(0.008f), wy}, {f.s(0.009f), f.s(0.013f)}), pal.d, 1.0f,
                     {wx - 4, wy - 12, wx + 16, wy + 12});
      }
      x += bw + f.s(rng.range(0.0f, 0.02f));
    }
  }
  (void)seed;
}

void fish(Canvas& c, glm::vec2 p, float size, const Rgb& body, const Rgb& fin, bool facingLeft) {
  // Mirrors the horizontal offsets, so one drawing serves both directions: eye towards dir, tail
  // against it.
  const float dir = facingLeft ? -1.0f : 1.0f;
  // The tail starts at 0.7 size, inside the body's back end at 1.0, and is painted first so the
  // body hides the joint.
  c.fill(polygon({p + glm::vec2(-dir * size * 0.7f, 0), p + glm::vec2(-dir * size * 1.25f, -size * 0.45f),
                  p + glm::vec2(-dir * size * 1.25f, size * 0.45f)}),
         fin);
  c.fill(ellipse(p, {size, size * 0.55f}), body);
  c.fill(ellipse(p + glm::vec2(-dir * size * 0.1f, 0), {size * 0.16f, size * 0.5f}), fin, 0.6f);
  c.fill(circle(p + glm::vec2(dir * size * 0.55f, -size * 0.12f), size * 0.12f), Rgb(1.0f));
  c.fill(circle(p + glm::vec2(dir * size * 0.58f, -size * 0.12f), size * 0.06f), hex(0x1B1B1B));
}

void paintUnderwater(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  c.shade([&](glm::vec2 p) {
    // The slanted light adds at most 8 percent white at the top and fades to nothing at the
    // bottom.
    const float rays = 0.5f + 0.5f * std::sin((p.x / f.w * 7.0f) + p.y / f.h * 2.0f);
    return mix(verticalGradient(p, f, pal.a, pal.b), Rgb(1.0f), rays * 0.08f * (1.0f - p.y / f.h));
  });
  ridge(c, f, 0.9f, 0.05f, 3.0f, seed, pal.e, mix(pal.e, Rgb(0.0f), 0.25f));
  for (int i = 0; i < 8; ++i) {
    const float x = rng.range(0.04f, 0.96f);
    const float h = rng.range(0.15f, 0.35f);
    for (int k = 0; k < 12; ++k) {
      // t1 of one piece is t0 of the next, so the twelve pieces join into one bent stem. The
      // radius shrinks from 0.0144 to about 0.0034 of the shorter side, and i shifts the phase so
      // the plants bend differently.
      const float t0 = static_cast<float>(k) / 12.0f, t1 = static_cast<float>(k + 1) / 12.0f;
      const float sway0 = std::sin(t0 * 6.0f + static_cast<float>(i)) * 0.02f;
      const float sway1 = std::sin(t1 * 6.0f + static_cast<float>(i)) * 0.02f;
      c.fill(capsule(f.at(x + sway0, 0.95f - h * t0), f.at(x + sway1, 0.95f - h * t1), f.s(0.012f * (1.2f - t0))),
             hex(0x2E8B57));
    }
  }
  const Rgb bodies[] = {pal.c, pal.d, hex(0xFFD166), mix(pal.c, pal.d, 0.5f)};
  for (int i = 0; i < 7; ++i)
    fish(c, f.at(rng.range(0.12f, 0.88f), rng.range(0.12f, 0.75f)), f.s(rng.range(0.05f, 0.09f)), bodies[i % 4],
         mix(bodies[(i + 1) % 4], Rgb(1.0f), 0.2f), i % 2 == 0);
  for (int i = 0; i < 26; ++i) {
    const glm::vec2 p = f.at(rng.range(0.0f, 1.0f), rng.range(0.0f, 0.85f));
    c.fill(ring(p, f.s(rng.range(0.006f, 0.016f)), f.s(0.002f)), Rgb(1.0f), 0.7f);
  }
}

void paintMandala(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  const glm::vec2 centre = f.at(0.5f, 0.5f);
  // Half the diagonal, so r below runs from 0 at the centre to 1 in the corners.
  const float maxR = std::hypot(f.w, f.h) * 0.5f;
  c.shade([&](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    const float r = glm::length(d) / maxR;
    const float a = std::atan2(d.y, d.x);
    const float rays = 0.5f + 0.5f * std::cos(a * 12.0f);
    return mix(mix(pal.a, pal.b, r), pal.b, rays * 0.25f * r);
  });
  const Rgb colours[] = {pal.c, pal.d, pal.e, mix(pal.c, Rgb(1.0f), 0.4f)};
  const int rings = 6;
  // Largest ring first, so the smaller ones lie on top. Petals go from 18 on the outer ring down
  // to 8.
  for (int k = rings; k >= 1; --k) {
    const float r = f.s(0.5f) * static_cast<float>(k) / static_cast<float>(rings);
    const int petals = 6 + 2 * k;
    const Rgb col = colours[k % 4];
    for (int i = 0; i < petals; ++i) {
      // Rings with odd k turn by pi / petals, half of one petal step.
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(petals) + (k % 2) * kPi / petals;
      const glm::vec2 d{std::cos(a), std::sin(a)};
      // The bounds of 0.3 r around the petal's middle exceed its long radius of 0.26 r, so they
      // hold it at any angle.
      c.fill(rotated(ellipse(centre + d * r * 0.82f, {r * 0.26f, r * 0.11f}), centre + d * r * 0.82f, a), col, 1.0f,
             {centre.x + d.x * r * 0.82f - r * 0.3f, centre.y + d.y * r * 0.82f - r * 0.3f,
              centre.x + d.x * r * 0.82f + r * 0.3f, centre.y + d.y * r * 0.82f + r * 0.3f});
    }
    c.fill(ring(centre, r * 0.62f, f.s(0.006f)), mix(col, Rgb(1.0f), 0.5f));
  }
  c.fill(circle(centre, f.s(0.06f)), pal.e);
  c.fill(circle(centre, f.s(0.03f)), Rgb(1.0f));
  // Corner ornaments, so the corners are told apart from each other too.
  const glm::vec2 corners[] = {f.at(0.08f, 0.08f), f.at(0.92f, 0.08f), f.at(0.08f, 0.92f), f.at(0.92f, 0.92f)};
  for (int i = 0; i < 4; ++i) flower(c, corners[i], f.s(0.07f), 6 + i, colours[i], colours[(i + 2) % 4], 0.3f * i);
  (void)rng;
  (void)seed;
}

void planet(Canvas& c, glm::vec2 p, float r, const Rgb& a, const Rgb& b, bool rings) {
  if (rings) c.fill(rotated(ring(p, r * 1.55f, r * 0.08f), p, -0.35f), mix(b, Rgb(1.0f), 0.3f), 0.85f);
  c.fill(circle(p, r), [&](glm::vec2 q) {
    const float band = 0.5f + 0.5f * std::sin((q.y - p.y) / r * 9.0f);
    // Darkens towards the lower right, and more with distance from the centre, up to about 0.45 at
    // the rim. The small offset keeps normalize from dividing by zero when q is exactly p.
    const float shadow = std::clamp(glm::dot(glm::normalize(q - p + glm::vec2(1e-3f)), glm::vec2(0.7f, 0.7f)), 0.0f, 1.0f);
    return mix(mix(a, b, band * 0.5f), Rgb(0.0f), shadow * glm::length(q - p) / r * 0.45f);
  });
}

void paintSpace(Canvas& c, const Frame& f, const Palette& pal, engine::SeededRandom& rng, std::uint32_t seed) {
  c.shade([&](glm::vec2 p) {
    const float n = fractal2(p / f.s(0.3f), seed, 4);
    // Squaring holds back weak noise: n = 0.3 mixes in 0.054 of the third colour, n = 0.9 mixes in
    // 0.486, so bright clouds stand out from dark gaps.
    return mix(mix(pal.a, pal.b, p.y / f.h), pal.c, std::pow(n, 2.0f) * 0.6f);
  });
  for (int i = 0; i < 140; ++i)
    c.fill(circle(f.at(rng.range(0.0f, 1.0f), rng.range(0.0f, 1.0f)), f.s(rng.range(0.0015f, 0.005f))), Rgb(1.0f),
           rng.range(0.4f, 1.0f));
  planet(c, f.at(0.7f, 0.28f), f.s(0.16f), pal.d, pal.e, true);
  planet(c, f.at(0.22f, 0.7f), f.s(0.1f), pal.e, pal.c, false);
  planet(c, f.at(0.82f, 0.78f), f.s(0.05f), hex(0xB0BEC5), hex(0x78909C), false);
  // A rocket climbing to the upper left, with its flame.
  const glm::vec2 r0 = f.at(0.36f, 0.42f);
  const float rs = f.s(0.09f);
  // Each rocket part is laid out upright around r0 and then turned by this tilt about the same
  // pivot, so the parts stay in place relative to each other. The flame comes before the hull,
  // which overlaps its upper edge.
  const float tilt = -0.6f;
  c.fill(rotated(polygon({r0 + glm::vec2(-rs * 0.25f, rs * 0.9f), r0 + glm::vec2(0, rs * 1.5f),
                          r0 + glm::vec2(rs * 0.25f, rs * 0.9f)}),
                 r0, tilt),
         hex(0xFF9F1C));
  c.fill(rotated(polygon({r0 + glm::vec2(-rs * 0.32f, rs * 0.5f), r0 + glm::vec2(-rs * 0.6f, rs * 0.95f),
                          r0 + glm::vec2(-rs * 0.25f, rs * 0.85f)}),
                 r0, tilt),
         hex(0xE63946));
  c.fill(rotated(polygon({r0 + glm::vec2(rs * 0.32f, rs * 0.5f), r0 + glm::vec2(rs * 0.6f, rs * 0.95f),
                          r0 + glm::vec2(rs * 0.25f, rs * 0.85f)}),
                 r0, tilt),
         hex(0xE63946));
  c.fill(rotated(ellipse(r0, {rs * 0.3f, rs * 0.95f}), r0, tilt), hex(0xF1FAEE));
  c.fill(rotated(circle(r0 + glm::vec2(0, -rs * 0.2f), rs * 0.13f), r0, tilt), hex(0x457B9D));
}

}  // namespace

const char* themeName(Theme theme) {
  switch (theme) {
    case Theme::Landscape: return "landscape";
    case Theme::Seaside: return "seaside";
    case Theme::Flowers: return "flowers";
    case Theme::Balloons: return "balloons";
    case Theme::NightCity: return "night city";
    case Theme::Underwater: return "underwater";
    case Theme::Mandala: return "mandala";
    case Theme::Space: return "space";
  }
  return "?";
}

Canvas paintPicture(const PictureSpec& spec, int width, int height) {
  Canvas canvas(width, height);
  const Frame frame{static_cast<float>(width), static_cast<float>(height)};
  engine::SeededRandom rng(spec.seed);
  // A theme that matches no case leaves the canvas at its default background, opaque white.
  switch (spec.theme) {
    case Theme::Landscape: paintLandscape(canvas, frame, spec.palette, rng, spec.seed); break;
    case Theme::Seaside: paintSeaside(canvas, frame, spec.palette, rng, spec.seed); break;
    case Theme::Flowers: paintFlowers(canvas, frame, spec.palette, rng, spec.seed); break;
    case Theme::Balloons: paintBalloons(canvas, frame, spec.palette, rng, spec.seed); break;
    case Theme::NightCity: paintNightCity(canvas, frame, spec.palette, rng, spec.seed); break;
    case Theme::Underwater: paintUnderwater(canvas, frame, spec.palette, rng, spec.seed); break;
    case Theme::Mandala: paintMandala(canvas, frame, spec.palette, rng, spec.seed); break;
    case Theme::Space: paintSpace(canvas, frame, spec.palette, rng, spec.seed); break;
  }
  return canvas;
}

Canvas paintFillerTile(const PictureSpec& spec) {
  constexpr int kSize = 128;
  Canvas canvas(kSize, kSize);
  const Rgb base = mix(spec.palette.b, spec.palette.a, 0.35f);
  const Rgb dots = mix(base, spec.palette.c, 0.35f);
  canvas.shade([&](glm::vec2 p) {
    // Periodic in both directions, so neighbouring cubes meet without a seam.
    const float wave = 0.5f + 0.25f * std::sin(p.x / kSize * 2.0f * kPi) * std::sin(p.y / kSize * 2.0f * kPi);
    // wave stays in 0.25 to 0.75, so the base darkens by 2.5 to 7.5 percent.
    return mix(base, mix(base, Rgb(0.0f), 0.25f), wave * 0.4f);
  });
  // Large dots and the small ones below form a grid 64 pixels apart, and the step from 96 to 32 on
  // the next tile is 64 too, so the pattern runs on across tiles. No dot touches an edge.
  for (const glm::vec2 centre : {glm::vec2(32, 32), glm::vec2(96, 96)}) canvas.fill(circle(centre, 9.0f), dots, 0.8f);
  for (const glm::vec2 centre : {glm::vec2(96, 32), glm::vec2(32, 96)})
    canvas.fill(circle(centre, 4.0f), mix(dots, Rgb(1.0f), 0.3f), 0.6f);
  return canvas;
}

}  // namespace datagen
