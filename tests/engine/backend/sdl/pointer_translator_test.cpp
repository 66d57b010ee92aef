// SDL's mouse and touch events as pointer reports: where they are, which pointer they name, and
// which of SDL's events take every pointer away. What the reports mean is the pointer tracker's.

#include <gtest/gtest.h>

#include "engine/backend/sdl/pointer_translator.h"

namespace {

using engine::PointerReport;
using engine::PointerSource;
using Kind = engine::PointerReport::Kind;

// SDL_Event is a union: `type` says which member is valid. The braces zero the rest, and `which` 0
// stands for an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, not in points as for the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

struct Translator {
  Translator() { t.setSizes({400, 800}, {800, 1600}); }  // a high-DPI window: two pixels a point
  // Starts from an empty list on each call, so what comes back was made by this one event.
  std::vector<PointerReport> feed(const SDL_Event& e) const {
    std::vector<PointerReport> out;
    t.translate(e, out);
    return out;
  }
  engine::PointerTranslator t;
};

// The size is asserted first since out[0] would not exist otherwise; a failure leaves this helper
// only, and the calling test goes on. Positions are compared exactly, which works because the
// cases are chosen to give whole pixels.
void expectReport(const std::vector<PointerReport>& out, Kind kind, PointerSource source, glm::vec2 at) {
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, kind);
  EXPECT_EQ(out[0].source, source);
  EXPECT_EQ(out[0].position, at);
}

TEST(PointerTranslator, TheLeftButtonIsTheMousesPressInDrawablePixelsFromTheBottomLeft) {
  const Translator f;
  // x is 100 x 2 = 200; y is turned over, 1600 - 200 x 2 = 1200. The window's top edge, y 0,
  // becomes 1600.
  expectReport(f.feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)), Kind::Press, PointerSource::mouse(), {200, 1200});
  expectReport(f.feed(mouseMotion(110, 200)), Kind::Move, PointerSource::mouse(), {220, 1200});
  expectReport(f.feed(mouseButton(SDL_MOUSEBUTTONUP, 120, 0)), Kind::Release, PointerSource::mouse(), {240, 1600});
  EXPECT_TRUE(f.feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)).empty());
  EXPECT_TRUE(f.feed(mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_MIDDLE)).empty());
}

TEST(PointerTranslator, TouchesAreNamedBySdlsFingerIdAndTheirMouseCopiesAreLeftOut) {
  const Translator f;
  // Needs more than 32 bits: a translator that narrowed the id would report finger 7 and fail to
  // match.
  const SDL_FingerID id = (SDL_FingerID{1} << 40) + 7;
  // Fractions scale by the drawable size: 0.25 x 800 = 200 and 1600 - 0.25 x 1600 = 1200. A y of 1
  // is the bottom edge, 0.
  expectReport(f.feed(finger(SDL_FINGERDOWN, id, 0.25f, 0.25f)), Kind::Press, PointerSource::touch(id), {200, 1200});
  expectReport(f.feed(finger(SDL_FINGERMOTION, id, 0.5f, 1.0f)), Kind::Move, PointerSource::touch(id), {400, 0});
  expectReport(f.feed(finger(SDL_FINGERUP, id, 0.5f, 0.0f)), Kind::Release, PointerSource::touch(id), {400, 1600});
  // SDL can make mouse events out of touches and marks them with this id. Passed on, they would
  // report one finger as two pointers.
  EXPECT_TRUE(f.feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(f.feed(mouseMotion(1, 1, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(f.feed(mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
}

TEST(PointerTranslator, LosingTheWindowTakesEveryPointerAway) {
  const Translator f;
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  // Once the window is left the release may never arrive, so one report ends all pointers instead
  // of one for each.
  for (const SDL_Event& e : {background, windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                             windowEvent(SDL_WINDOWEVENT_HIDDEN)}) {
    const std::vector<PointerReport> out = f.feed(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::CancelAll);
  }
  // Gaining focus or changing size yields no report, so pointers already down are kept.
  EXPECT_TRUE(f.feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)).empty());
  EXPECT_TRUE(f.feed(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).empty());
}

}  // namespace
