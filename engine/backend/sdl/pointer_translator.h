#pragma once
// PointerTranslator: SDL's mouse and touch events as pointer reports, in drawable pixels with the
// origin at the bottom left. The left button is the mouse's press; a touch is named by SDL's finger
// id; SDL's mouse copies of touches are left out (a touch arrives as a touch). When the system takes
// the pointers away (the app goes to the background, the window loses focus or is minimised), it
// reports that. What the reports mean (finger ids, presses repeated, cancels) is the pointer
// tracker's to say (engine/input/pointer_tracker.h).

#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/pointer_tracker.h"

namespace engine {

class PointerTranslator {
 public:
  // The window's size in screen coordinates and its drawable size in pixels (they differ on high-DPI
  // screens).
  void setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

  // Appends the reports of one SDL event (none for events that are not about pointers).
  void translate(const SDL_Event& event, std::vector<PointerReport>& out) const;

 private:
  glm::vec2 fromMouse(int x, int y) const;
  glm::vec2 fromTouch(float x, float y) const;

  glm::ivec2 window_{1, 1};
  glm::ivec2 drawable_{1, 1};
};

}  // namespace engine
