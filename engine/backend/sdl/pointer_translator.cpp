/*
 * Follows which pointers are down and turns SDL events into Down, Move, Up and Cancel. A Down
 * registers the pointer, and later events for a pointer that is not registered are dropped. That
 * is why a release arriving after cancelAll produces nothing. Positions depend on the sizes last
 * given to setSizes.
 */
#include "engine/backend/sdl/pointer_translator.h"

namespace engine {

void PointerTranslator::setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // At least 1 by 1, since fromMouse divides by the window size.
  window_ = glm::max(windowSize, glm::ivec2(1));
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
}

glm::vec2 PointerTranslator::fromMouse(int x, int y) const {
  // Mouse positions come in window coordinates from the top. With a window of 450x800 and a
  // drawable of 900x1600, (100, 200) becomes (200, 1200).
  const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  return {static_cast<float>(x) * scale.x, (static_cast<float>(window_.y) - static_cast<float>(y)) * scale.y};
}

glm::vec2 PointerTranslator::fromTouch(float x, float y) const {
  // SDL gives touches as fractions of the window, so only the drawable size counts: (0.25, 0.25)
  // on 1080x1920 becomes (270, 1440).
  return {x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)};
}

// Tries 1, 2, 3 and so on against the held touches; with 1 and 3 taken it returns 2. It ends
// because the touches are finite.
int PointerTranslator::freeIndex() const {
  for (int index = 1;; ++index) {
    bool taken = false;
    for (const auto& [id, touch] : touches_) taken = taken || touch.index == index;
    if (!taken) return index;
  }
}

void PointerTranslator::translate(const SDL_Event& event, std::vector<PointerEvent>& out) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as touches; the copies SDL makes of them as mouse events would double them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) return;
      mouseDown_ = true;
      mousePosition_ = fromMouse(event.button.x, event.button.y);
      out.push_back({PointerEvent::Type::Down, 0, mousePosition_});
      return;
    case SDL_MOUSEMOTION:
      // Motion without the button held is hovering, which makes no event.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      mousePosition_ = fromMouse(event.motion.x, event.motion.y);
      out.push_back({PointerEvent::Type::Move, 0, mousePosition_});
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      mouseDown_ = false;
      mousePosition_ = fromMouse(event.button.x, event.button.y);
      out.push_back({PointerEvent::Type::Up, 0, mousePosition_});
      return;
    case SDL_FINGERDOWN: {
      // A second down for a finger already held would otherwise take a new index and leave the
      // first press without an end.
      if (touches_.count(event.tfinger.fingerId)) return;
      // The index is picked before the touch goes into the map, so the search does not meet the
      // touch itself.
      const Touch touch{freeIndex(), fromTouch(event.tfinger.x, event.tfinger.y)};
      touches_.emplace(event.tfinger.fingerId, touch);
      out.push_back({PointerEvent::Type::Down, touch.index, touch.position});
      return;
    }
    case SDL_FINGERMOTION: {
      const auto it = touches_.find(event.tfinger.fingerId);
      if (it == touches_.end()) return;
      it->second.position = fromTouch(event.tfinger.x, event.tfinger.y);
      out.push_back({PointerEvent::Type::Move, it->second.index, it->second.position});
      return;
    }
    case SDL_FINGERUP: {
      const auto it = touches_.find(event.tfinger.fingerId);
      if (it == touches_.end()) return;
      // The event is built before the erase, which ends the life of the entry the index is read
      // from.
      out.push_back({PointerEvent::Type::Up, it->second.index, fromTouch(event.tfinger.x, event.tfinger.y)});
      touches_.erase(it);
      return;
    }
    case SDL_APP_WILLENTERBACKGROUND:
      cancelAll(out);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          event.window.event == SDL_WINDOWEVENT_HIDDEN)
        cancelAll(out);
      return;
    default:
      return;
  }
}

void PointerTranslator::cancelAll(std::vector<PointerEvent>& out) {
  if (mouseDown_) out.push_back({PointerEvent::Type::Cancel, 0, mousePosition_});
  mouseDown_ = false;
  for (const auto& [id, touch] : touches_) out.push_back({PointerEvent::Type::Cancel, touch.index, touch.position});
  touches_.clear();
}

}  // namespace engine
