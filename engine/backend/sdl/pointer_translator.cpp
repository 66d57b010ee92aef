/*
 * Turns one SDL event at a time into at most one PointerReport, appended to the caller's list.
 * translate picks the case by event type; fromMouse and fromTouch bring window units and fractions
 * of the window into the same pixel space. Both use the sizes last given to setSizes, so after a
 * resize it must run before later events are translated.
 */
#include "engine/backend/sdl/pointer_translator.h"

namespace engine {
namespace {

using Kind = PointerReport::Kind;

bool isMainButton(const SDL_MouseButtonEvent& button) {
  return button.which != SDL_TOUCH_MOUSEID && button.button == SDL_BUTTON_LEFT;
}

bool takesPointersAway(const SDL_WindowEvent& window) {
  return window.event == SDL_WINDOWEVENT_FOCUS_LOST || window.event == SDL_WINDOWEVENT_MINIMIZED ||
         window.event == SDL_WINDOWEVENT_HIDDEN;
}

}  // namespace

void PointerTranslator::setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // Sizes of zero or less become 1, since fromMouse divides by the window size.
  window_ = glm::max(windowSize, glm::ivec2(1));
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
}

// With a 400 x 800 window and an 800 x 1600 drawable, the mouse at (100, 200) gives (200, 1200),
// the height being (800 - 200) * 2.
glm::vec2 PointerTranslator::fromMouse(int x, int y) const {
  const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  return {static_cast<float>(x) * scale.x, (static_cast<float>(window_.y) - static_cast<float>(y)) * scale.y};
}

glm::vec2 PointerTranslator::fromTouch(float x, float y) const {
  return {x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)};
}

void PointerTranslator::translate(const SDL_Event& event, std::vector<PointerReport>& out) const {
  // Reads the tfinger member of the event union, so only the finger cases may call it.
  const auto touch = [&](Kind kind) {
    out.push_back({kind, PointerSource::touch(event.tfinger.fingerId), fromTouch(event.tfinger.x, event.tfinger.y)});
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (isMainButton(event.button))
        out.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, PointerSource::mouse(),
                       fromMouse(event.button.x, event.button.y)});
      return;
    // Moves are reported whether or not a button is held.
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        out.push_back({Kind::Move, PointerSource::mouse(), fromMouse(event.motion.x, event.motion.y)});
      return;
    case SDL_FINGERDOWN: touch(Kind::Press); return;
    case SDL_FINGERMOTION: touch(Kind::Move); return;
    case SDL_FINGERUP: touch(Kind::Release); return;
    case SDL_APP_WILLENTERBACKGROUND: out.push_back(PointerReport::cancelAll()); return;
    case SDL_WINDOWEVENT:
      if (takesPointersAway(event.window)) out.push_back(PointerReport::cancelAll());
      return;
    default: return;
  }
}

}  // namespace engine
