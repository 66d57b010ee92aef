/*
 * Draws the interface sprites by combining signed distance shapes and filling them onto
 * transparent canvases. A shape is a function that is negative inside, and the small helpers at
 * the top build new shapes from old ones by value, so they can be returned and nested freely.
 * Glyph shapes take an origin and a size, and iconButton lays them on a round face; hands, star,
 * light, panels and bars paint their own canvas. paintSprites fixes names, colours and sizes.
 * Later fills cover earlier ones, so shadows and outlines come first, and y runs downwards
 * throughout.
 */
#include "tools/datagen/sprites.h"

#include <cmath>

namespace datagen {
namespace {

constexpr float kPi = 3.14159265f;

// Negative on the side that outward points away from, so that is the side an intersection keeps.
// outward may have any length but zero, since it is normalised.
Sdf halfPlane(glm::vec2 point, glm::vec2 outward) {
  return [=](glm::vec2 p) { return glm::dot(p - point, glm::normalize(outward)); };
}

// The larger distance wins, so a point is inside when it is inside both shapes.
Sdf intersect(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

// Lowering the distance moves the outline outwards by that many pixels; the fills use it for
// borders around a shape.
Sdf grow(Sdf a, float by) {
  return [=](glm::vec2 p) { return a(p) - by; };
}

// Shifting the shape by an amount means sampling the old one at the point shifted back.
Sdf moved(Sdf a, glm::vec2 by) {
  return [=](glm::vec2 p) { return a(p - by); };
}

// A glossy round button face: gradient body, darker rim below, a soft highlight on top.
Canvas roundButton(int size, Rgb top, Rgb bottom) {
  Canvas c(size, size, Rgb(0.0f), 0.0f);
  const float s = static_cast<float>(size);
  // The centre sits above the middle to leave room for the rim below. At size 160 the face ends at
  // 144 and the rim at 149.6. iconButton and paintSprites place glyphs at the same 0.47, so the
  // three must change together.
  const glm::vec2 centre{s * 0.5f, s * 0.47f};
  const float r = s * 0.43f;
  c.fill(circle(centre + glm::vec2(0, s * 0.035f), r), mix(bottom, Rgb(0.0f), 0.35f));
  c.fill(circle(centre, r), [&](glm::vec2 p) { return mix(top, bottom, (p.y - (centre.y - r)) / (2 * r)); });
  // The half-plane faces down, so the highlight keeps the part of the smaller circle above the
  // line at 0.2 r over the centre.
  c.fill(intersect(circle(centre, r * 0.86f), halfPlane(centre - glm::vec2(0, r * 0.2f), {0, 1})), Rgb(1.0f), 0.18f);
  return c;
}

// A pill for a caption: gradient body, darker rim below, and a thin gloss along its top edge, above
// where the caption's letters sit, so the caption keeps its contrast everywhere on the face.
Canvas pillButton(int width, int height, Rgb top, Rgb bottom) {
  Canvas c(width, height, Rgb(0.0f), 0.0f);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const glm::vec2 centre{w * 0.5f, h * 0.46f};
  // The half-height doubles as the corner radius, which makes the ends full half circles. The pill
  // must therefore be wider than it is high. At 480 x 160 the half-size is 225.6 by 64.
  const glm::vec2 half{w * 0.47f, h * 0.4f};
  c.fill(box(centre + glm::vec2(0, h * 0.06f), half, half.y), mix(bottom, Rgb(0.0f), 0.35f));
  c.fill(box(centre, half, half.y), [&](glm::vec2 p) { return mix(top, bottom, (p.y - (centre.y - half.y)) / (2 * half.y)); });
  c.fill(box(centre - glm::vec2(0, half.y * 0.8f), {half.x - half.y * 0.6f, half.y * 0.1f}, half.y * 0.1f), Rgb(1.0f),
         0.25f);
  return c;
}

// Paints a white glyph with a soft drop shadow.
void glyph(Canvas& c, const Sdf& shape, float size) {
  c.fill(moved(shape, {0, size * 0.02f}), Rgb(0.0f), 0.18f);
  c.fill(shape, Rgb(1.0f));
}

// Eight teeth sit 45 degrees apart, each turned about its own centre to face outwards. They reach
// from 0.16 s to 0.28 s and so overlap the disc of 0.2 s without a gap. The hole is cut last,
// after all teeth are joined.
Sdf gearShape(glm::vec2 o, float s) {
  Sdf g = circle(o, s * 0.2f);
  for (int i = 0; i < 8; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
    const glm::vec2 d{std::cos(a), std::sin(a)};
    g = unite(g, rotated(box(o + d * s * 0.22f, {s * 0.06f, s * 0.05f}, s * 0.015f), o + d * s * 0.22f, a));
  }
  return subtract(g, circle(o, s * 0.085f));
}

// The wedge taken out of the ring is where both half-planes are negative, which is its lower left
// part. The arc that is left runs from the left over the top to the lower right.
Sdf restartShape(glm::vec2 o, float s) {
  const Sdf arc = subtract(ring(o, s * 0.2f, s * 0.045f),
                           intersect(halfPlane(o, {1.0f, -1.2f}), halfPlane(o, {0.3f, -1.0f})));
  // An anchor on the top of the ring rather than the arrow's point: the head's base stands 0.02 s
  // to its left and the point 0.13 s to its right.
  const glm::vec2 tip = o + glm::vec2(s * 0.05f, -s * 0.2f);
  const Sdf head = polygon({tip + glm::vec2(-s * 0.02f, -s * 0.11f), tip + glm::vec2(s * 0.13f, 0.0f),
                            tip + glm::vec2(-s * 0.02f, s * 0.11f)});
  return unite(arc, head);
}

// The cone starts at -0.1 s while the body ends at -0.08 s; the overlap keeps a seam from showing
// between them.
Sdf speakerShape(glm::vec2 o, float s) {
  const Sdf body = box(o + glm::vec2(-s * 0.14f, 0), {s * 0.06f, s * 0.08f}, s * 0.015f);
  const Sdf cone = polygon({o + glm::vec2(-s * 0.1f, -s * 0.08f), o + glm::vec2(s * 0.02f, -s * 0.19f),
                            o + glm::vec2(s * 0.02f, s * 0.19f), o + glm::vec2(-s * 0.1f, s * 0.08f)});
  return unite(body, cone);
}

// Two rings around one centre, cut to what lies right of 0.06 s, give the arcs. The final box
// trims the outer arc to 0.17 s above and below the origin.
Sdf wavesShape(glm::vec2 o, float s) {
  const Sdf right = halfPlane(o + glm::vec2(s * 0.06f, 0), {-1, 0});
  Sdf w = intersect(ring(o + glm::vec2(s * 0.02f, 0), s * 0.11f, s * 0.025f), right);
  w = unite(w, intersect(ring(o + glm::vec2(s * 0.02f, 0), s * 0.2f, s * 0.025f), right));
  return intersect(w, box(o, {s * 0.4f, s * 0.17f}));
}

Sdf crossShape(glm::vec2 o, float s) {
  return unite(capsule(o + glm::vec2(-s * 0.07f, -s * 0.07f), o + glm::vec2(s * 0.07f, s * 0.07f), s * 0.028f),
               capsule(o + glm::vec2(-s * 0.07f, s * 0.07f), o + glm::vec2(s * 0.07f, -s * 0.07f), s * 0.028f));
}

// Two tilted heads, a stem on each and a slanted beam. A stem is centred 0.06 s right of its head
// with a half-width of 0.018 s, and the beam runs from 0.042 s to 0.078 s, the outer edges of the
// two stems, so moving a stem means moving the beam's corners too.
Sdf noteShape(glm::vec2 o, float s) {
  const glm::vec2 a = o + glm::vec2(-s * 0.12f, s * 0.13f), b = o + glm::vec2(s * 0.12f, s * 0.09f);
  Sdf n = unite(rotated(ellipse(a, {s * 0.075f, s * 0.055f}), a, -0.4f), rotated(ellipse(b, {s * 0.075f, s * 0.055f}), b, -0.4f));
  n = unite(n, box(a + glm::vec2(s * 0.06f, -s * 0.15f), {s * 0.018f, s * 0.15f}));
  n = unite(n, box(b + glm::vec2(s * 0.06f, -s * 0.15f), {s * 0.018f, s * 0.15f}));
  n = unite(n, polygon({a + glm::vec2(s * 0.042f, -s * 0.3f), b + glm::vec2(s * 0.078f, -s * 0.34f),
                        b + glm::vec2(s * 0.078f, -s * 0.25f), a + glm::vec2(s * 0.042f, -s * 0.21f)}));
  return n;
}

Sdf phoneShape(glm::vec2 o, float s) {
  const Sdf outline = subtract(box(o, {s * 0.1f, s * 0.17f}, s * 0.03f), box(o, {s * 0.065f, s * 0.12f}, s * 0.01f));
  Sdf lines = outline;
  // Two upright strokes on each side, the same distances mirrored by the sign of side, stand for
  // the shaking.
  for (float side : {-1.0f, 1.0f})
    for (float k : {0.16f, 0.22f})
      lines = unite(lines, capsule(o + glm::vec2(side * s * k, -s * 0.07f), o + glm::vec2(side * s * k, s * 0.07f), s * 0.017f));
  return lines;
}

// A framed photo: a landscape of two hills under a sun.
Sdf pictureShape(glm::vec2 o, float s) {
  const Sdf frame = subtract(box(o, {s * 0.2f, s * 0.155f}, s * 0.035f), box(o, {s * 0.155f, s * 0.11f}, s * 0.01f));
  // The outer corners reach exactly the frame's opening, 0.155 s by 0.11 s, so the hills meet the
  // frame at the sides and the bottom.
  const Sdf hills = polygon({o + glm::vec2(-s * 0.155f, s * 0.11f), o + glm::vec2(-s * 0.155f, s * 0.05f),
                             o + glm::vec2(-s * 0.06f, -s * 0.04f), o + glm::vec2(s * 0.02f, s * 0.04f),
                             o + glm::vec2(s * 0.07f, -s * 0.005f), o + glm::vec2(s * 0.155f, s * 0.07f),
                             o + glm::vec2(s * 0.155f, s * 0.11f)});
  const Sdf sun = circle(o + glm::vec2(s * 0.075f, -s * 0.06f), s * 0.03f);
  return unite(frame, unite(hills, sun));
}

Sdf slashShape(glm::vec2 o, float s) {
  return capsule(o + glm::vec2(-s * 0.22f, -s * 0.22f), o + glm::vec2(s * 0.22f, s * 0.22f), s * 0.03f);
}

// shape must already be built around the same origin as o here, in pixels of this size; it is
// drawn as it comes, without moving or scaling.
Canvas iconButton(const Sdf& shape, int size, Rgb top, Rgb bottom, bool slashed) {
  Canvas c = roundButton(size, top, bottom);
  const float s = static_cast<float>(size);
  const glm::vec2 o{s * 0.5f, s * 0.47f};
  glyph(c, shape, s);
  if (slashed) {
    // The slash cuts through the glyph in the button's colour first, so it reads as crossed out.
    c.fill(grow(slashShape(o, s), s * 0.03f), mix(top, bottom, 0.5f));
    // The same slash again, now white and at its own width, which leaves a band of 0.03 s in
    // button colour on both sides of it.
    glyph(c, slashShape(o, s), s);
  }
  return c;
}

Sdf handShape(glm::vec2 o, float s) {
  // A hand pointing up with its index finger; o is the finger's tip.
  Sdf h = capsule(o + glm::vec2(0, s * 0.08f), o + glm::vec2(0, s * 0.42f), s * 0.075f);
  // The palm, then three bent fingers beside the index finger, the thumb and last the cuff.
  // Everything hangs below the tip, down to 0.92 s.
  h = unite(h, box(o + glm::vec2(s * 0.1f, s * 0.58f), {s * 0.17f, s * 0.16f}, s * 0.08f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 k = o + glm::vec2(s * (0.1f + 0.085f * static_cast<float>(i)), s * 0.42f);
    h = unite(h, capsule(k, k + glm::vec2(0, s * 0.12f), s * 0.05f));
  }
  h = unite(h, capsule(o + glm::vec2(-s * 0.12f, s * 0.5f), o + glm::vec2(-s * 0.02f, s * 0.62f), s * 0.055f));
  return unite(h, box(o + glm::vec2(s * 0.1f, s * 0.82f), {s * 0.14f, s * 0.1f}, s * 0.03f));
}

// The pressed hand is drawn a little smaller and lower, with its tip at 0.12 s instead of 0.06 s.
// Either way the cuff ends inside the canvas: at 0.98 s when raised and about 0.97 s when pressed.
Canvas hand(bool pressed) {
  const int size = 256;
  const float s = static_cast<float>(size);
  Canvas c(size, size, Rgb(0.0f), 0.0f);
  const glm::vec2 tip{s * 0.42f, s * (pressed ? 0.12f : 0.06f)};
  // The touch rings are painted before the hand, so the finger covers their middle.
  if (pressed) {
    c.fill(ring(tip, s * 0.1f, s * 0.012f), Rgb(1.0f), 0.8f);
    c.fill(ring(tip, s * 0.16f, s * 0.008f), Rgb(1.0f), 0.45f);
  }
  const Sdf shape = handShape(tip, s * (pressed ? 0.92f : 1.0f));
  c.fill(moved(grow(shape, s * 0.025f), {s * 0.02f, s * 0.03f}), Rgb(0.0f), 0.25f);
  c.fill(grow(shape, s * 0.022f), hex(0x3A2A1E));
  c.fill(shape, [&](glm::vec2 p) { return mix(hex(0xFFE0C2), hex(0xF2B98C), (p.y - tip.y) / (s * 0.9f)); });
  return c;
}

Canvas star() {
  const int size = 512;
  const float s = static_cast<float>(size);
  Canvas c(size, size, Rgb(0.0f), 0.0f);
  std::vector<glm::vec2> points;
  const glm::vec2 o{s * 0.5f, s * 0.52f};
  // Ten corners 36 degrees apart alternate between the outer and the inner radius. Starting at -90
  // degrees puts the first, an outer one, straight up, at 0.1 s from the top, where the body's
  // gradient also begins.
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + kPi * static_cast<float>(i) / 5.0f;
    const float r = (i % 2 == 0 ? 0.42f : 0.19f) * s;
    points.push_back(o + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  const Sdf shape = polygon(points);
  c.glow(shape, hex(0xFFE082), s * 0.06f, 0.5f);
  c.fill(grow(shape, s * 0.02f), hex(0xE09400));
  c.fill(shape, [&](glm::vec2 p) { return mix(hex(0xFFF176), hex(0xFFB300), (p.y - s * 0.1f) / (s * 0.8f)); });
  // Lightens the half of the star to the lower right, since the half-plane points to the upper
  // left.
  c.fill(intersect(shape, halfPlane(o, {-1, -1})), Rgb(1.0f), 0.18f);
  // A friendly face.
  c.fill(ellipse(o + glm::vec2(-s * 0.07f, -s * 0.02f), {s * 0.025f, s * 0.04f}), hex(0x5D4037));
  c.fill(ellipse(o + glm::vec2(s * 0.07f, -s * 0.02f), {s * 0.025f, s * 0.04f}), hex(0x5D4037));
  // The half-plane points upwards, so what stays of the ring is its lowest arc, a smile.
  c.fill(intersect(ring(o + glm::vec2(0, s * 0.02f), s * 0.08f, s * 0.014f), halfPlane(o + glm::vec2(0, s * 0.05f), {0, -1})),
         hex(0x5D4037));
  return c;
}

Canvas light() {
  const int size = 512;
  const float s = static_cast<float>(size);
  Canvas c(size, size, Rgb(1.0f), 0.0f);
  const glm::vec2 o{s * 0.5f, s * 0.5f};
  // The strength changes with angle and distance, so each pixel gets a fill of its own; the last
  // argument confines that fill to the pixel's square.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - o;
      const float r = glm::length(d) / (s * 0.5f);
      // Besides leaving the corners clear, this keeps 1 - r positive for the power below, which
      // has no real result for a negative base.
      if (r >= 1.0f) continue;
      const float a = std::atan2(d.y, d.x);
      // Twelve rays, narrowed by the cube. Halfway out, a ray's middle has a strength of about
      // 0.39 and the gap between two rays about 0.12.
      const float rays = std::pow(0.5f + 0.5f * std::cos(a * 12.0f), 3.0f);
      const float fall = std::pow(1.0f - r, 1.3f);
      c.fill(box({x + 0.5f, y + 0.5f}, {0.5f, 0.5f}), hex(0xFFF8D0), std::min(1.0f, fall * (0.3f + 0.7f * rays) * 0.95f),
             {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1), static_cast<float>(y + 1)});
    }
  return c;
}

Canvas panel(int width, int height, Rgb colour, float radius) {
  Canvas c(width, height, Rgb(0.0f), 0.0f);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Margins are in pixels, not shares of the size: 8 at the sides and 10 at top and bottom. The
  // shadow sits 6 lower and so still ends 4 pixels above the canvas's edge.
  c.fill(box({w * 0.5f, h * 0.5f + 6.0f}, {w * 0.5f - 8.0f, h * 0.5f - 10.0f}, radius), Rgb(0.0f), 0.25f);
  c.fill(box({w * 0.5f, h * 0.5f}, {w * 0.5f - 8.0f, h * 0.5f - 10.0f}, radius),
         [&](glm::vec2 p) { return mix(colour, mix(colour, Rgb(0.0f), 0.12f), p.y / h); });
  return c;
}

// A cell's frame: opaque along the edges, fading out inwards, clear in the middle; white, tinted by
// what draws it (the dark frame of a cell's glow).
Canvas cellFrame(int size) {
  Canvas c(size, size, Rgb(1.0f), 0.0f);
  const float s = static_cast<float>(size);
  const Sdf inside = box({s * 0.5f, s * 0.5f}, glm::vec2(s * 0.40f));
  // Flipping the sign swaps inside and outside, so the fill covers the border and the glow spreads
  // towards the middle. At 128 pixels the solid border is 12.8 wide.
  const Sdf frame = [inside](glm::vec2 p) { return -inside(p); };
  c.fill(frame, Rgb(1.0f));
  c.glow(frame, Rgb(1.0f), s * 0.08f, 1.0f);
  return c;
}

// A white bar with round ends, tinted by the image that shows it (a progress bar's groove and fill).
Canvas roundBar(int width, int height) {
  Canvas c(width, height, Rgb(1.0f), 0.0f);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // One pixel stays free all round, and the radius equals the half-height, which rounds the ends
  // fully; the bar must be at least as wide as high.
  c.fill(box({w * 0.5f, h * 0.5f}, {w * 0.5f - 1.0f, h * 0.5f - 1.0f}, h * 0.5f - 1.0f), Rgb(1.0f));
  return c;
}

}  // namespace

// Each name becomes the PNG's file name in main, so it must be unique here and valid as one.
std::vector<NamedSprite> paintSprites() {
  const Rgb blueTop = hex(0x6FD3FF), blueBottom = hex(0x2B7BE4);
  // Deep enough that white captions stand out at 4.5:1 or more from every part of the face.
  const Rgb greenTop = hex(0x2A853C), greenBottom = hex(0x1C6B2E);
  const Rgb orangeTop = hex(0xBF5210), orangeBottom = hex(0x8F3506);
  const int icon = 160;
  const float s = static_cast<float>(icon);
  const glm::vec2 o{s * 0.5f, s * 0.47f};
  // The parts are pushed apart so that the pair looks centred. With sound off, the speaker's left
  // edge lies 0.25 s from the origin and the cross's right end about as far on the other side.
  const Sdf sound = unite(speakerShape(o + glm::vec2(-s * 0.03f, 0), s), wavesShape(o + glm::vec2(s * 0.03f, 0), s));
  const Sdf soundOff = unite(speakerShape(o + glm::vec2(-s * 0.05f, 0), s), crossShape(o + glm::vec2(s * 0.15f, 0), s));

  std::vector<NamedSprite> sprites;
  sprites.push_back({"Button_Gear", iconButton(gearShape(o, s), icon, blueTop, blueBottom, false)});
  sprites.push_back({"Button_Restart", iconButton(restartShape(o, s), icon, blueTop, blueBottom, false)});
  sprites.push_back({"Button_SoundOn", iconButton(sound, icon, blueTop, blueBottom, false)});
  // Not slashed, because the cross in the glyph already says off; the music and haptic buttons
  // reuse their glyph and take the slash instead.
  sprites.push_back({"Button_SoundOff", iconButton(soundOff, icon, hex(0xB8C4D6), hex(0x7A8699), false)});
  sprites.push_back({"Button_MusicOn", iconButton(noteShape(o, s), icon, blueTop, blueBottom, false)});
  sprites.push_back({"Button_MusicOff", iconButton(noteShape(o, s), icon, hex(0xB8C4D6), hex(0x7A8699), true)});
  sprites.push_back({"Button_HapticOn", iconButton(phoneShape(o, s), icon, blueTop, blueBottom, false)});
  sprites.push_back({"Button_HapticOff", iconButton(phoneShape(o, s), icon, hex(0xB8C4D6), hex(0x7A8699), true)});
  sprites.push_back({"Button_Picture", iconButton(pictureShape(o, s), icon, blueTop, blueBottom, false)});
  sprites.push_back({"Button_Green", pillButton(480, 160, greenTop, greenBottom)});
  sprites.push_back({"Button_Orange", pillButton(480, 160, orangeTop, orangeBottom)});
  sprites.push_back({"Pill_Label", pillButton(420, 130, hex(0xFFFFFF), hex(0xE3ECF7))});
  sprites.push_back({"Hand_Up", hand(false)});
  sprites.push_back({"Hand_Down", hand(true)});
  sprites.push_back({"Win_Star", star()});
  sprites.push_back({"Win_Light", light()});
  sprites.push_back({"Panel", panel(900, 640, hex(0xFFFFFF), 48.0f)});
  sprites.push_back({"Hint_Bubble", panel(960, 220, hex(0xFFFFFF), 60.0f)});
  // The shapes the screens take in a landscape window, and the win screen's card, drawn at the size
  // they show so their corners stay round.
  sprites.push_back({"Hint_Bubble_Tall", panel(440, 340, hex(0xFFFFFF), 60.0f)});
  sprites.push_back({"Win_Card", panel(1334, 387, hex(0xFFFFFF), 56.0f)});
  sprites.push_back({"Win_Card_Tall", panel(587, 880, hex(0xFFFFFF), 56.0f)});
  // Deep enough for the white level label.
  sprites.push_back({"Top_Bar", panel(1080, 220, hex(0x2F6DC2), 40.0f)});
  sprites.push_back({"Side_Bar", panel(400, 1080, hex(0x2F6DC2), 40.0f)});
  sprites.push_back({"White", Canvas(8, 8, Rgb(1.0f), 1.0f)});
  sprites.push_back({"Progress_Bar", roundBar(600, 40)});
  sprites.push_back({"Cell_Frame", cellFrame(128)});
  return sprites;
}

}  // namespace datagen
