#pragma once
// PointerTranslator: turns SDL's mouse and touch events into the engine's pointer events, in drawable
// pixels with the origin at the bottom left. The mouse is finger 0; each touch gets the smallest free
// index from 1 up for as long as it is down. When the system takes the pointers away (the app goes to
// the background, the window loses focus or is minimised), every held pointer is cancelled.

#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/backend/backend.h"

namespace engine {

class PointerTranslator {
 public:
  // The window's size in screen coordinates and its drawable size in pixels (they differ on high-DPI
  // screens).
  void setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

  // Appends the pointer events of one SDL event (none for events that are not about pointers).
  void translate(const SDL_Event& event, std::vector<PointerEvent>& out);
  // Cancels every pressed pointer, at its last position.
  void cancelAll(std::vector<PointerEvent>& out);
  int heldCount() const { return static_cast<int>(touches_.size()) + (mouseDown_ ? 1 : 0); }

 private:
  glm::vec2 fromMouse(int x, int y) const;
  glm::vec2 fromTouch(float x, float y) const;
  int freeIndex() const;

  glm::ivec2 window_{1, 1};
  glm::ivec2 drawable_{1, 1};
  bool mouseDown_ = false;
  glm::vec2 mousePosition_{0.0f};
  struct Touch {
    int index;
    glm::vec2 position;
  };
  std::map<SDL_FingerID, Touch> touches_;
};

}  // namespace engine
