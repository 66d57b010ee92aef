#include <gtest/gtest.h>

#include "engine/backend/sdl/pointer_translator.h"

namespace {

using engine::PointerEvent;
using Type = engine::PointerEvent::Type;

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct Translator {
  Translator() { t.setSizes({400, 800}, {800, 1600}); }  // a high-DPI window: two pixels a point
  std::vector<PointerEvent> feed(const SDL_Event& e) {
    std::vector<PointerEvent> out;
    t.translate(e, out);
    return out;
  }
  engine::PointerTranslator t;
};

TEST(PointerTranslator, TheMouseIsFingerZeroInPixelsFromTheBottomLeft) {
  Translator f;
  auto down = f.feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, Type::Down);
  EXPECT_EQ(down[0].finger, 0);
  EXPECT_EQ(down[0].position, glm::vec2(200, 1200));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 110;
  move.motion.y = 200;
  ASSERT_EQ(f.feed(move).size(), 1u);
  const auto up = f.feed(mouseButton(SDL_MOUSEBUTTONUP, 120, 0));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].position, glm::vec2(240, 1600));
  EXPECT_TRUE(f.feed(move).empty()) << "a hovering mouse is no finger";
}

TEST(PointerTranslator, TouchesTakeTheSmallestFreeIndexAndTheirMouseCopiesAreIgnored) {
  Translator f;
  EXPECT_EQ(f.feed(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f))[0].finger, 1);
  const auto second = f.feed(finger(SDL_FINGERDOWN, 91, 0.5f, 1.0f));
  EXPECT_EQ(second[0].finger, 2);
  EXPECT_EQ(second[0].position, glm::vec2(400, 0));
  EXPECT_EQ(f.feed(finger(SDL_FINGERUP, 77, 0.25f, 0.25f))[0].finger, 1);
  EXPECT_EQ(f.feed(finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f))[0].finger, 1) << "the freed index is reused";
  EXPECT_TRUE(f.feed(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f)).empty()) << "an unknown touch moves nothing";
  EXPECT_TRUE(f.feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)).empty());
}

TEST(PointerTranslator, LosingTheWindowCancelsEveryHeldPointer) {
  for (const Uint32 cause : {static_cast<Uint32>(SDL_APP_WILLENTERBACKGROUND), static_cast<Uint32>(SDL_WINDOWEVENT)}) {
    Translator f;
    f.feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    f.feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    SDL_Event e{};
    e.type = cause;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const auto out = f.feed(e);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::Cancel);
    EXPECT_EQ(out[1].type, Type::Cancel);
    EXPECT_EQ(out[1].position, glm::vec2(400, 800)) << "cancelled where it was";
    EXPECT_EQ(f.t.heldCount(), 0);
    EXPECT_TRUE(f.feed(finger(SDL_FINGERUP, 3, 0.5f, 0.5f)).empty()) << "a cancelled touch does not come up again";
  }
}

}  // namespace
