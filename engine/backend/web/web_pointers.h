#pragma once
// The browser's touch and mouse events as pointer reports, in drawing pixels from the canvas's bottom
// left, placed by the page's geometry as it is when the event comes. A touch is named by the
// browser's identifier for it; only the mouse's main button presses. What the reports mean (finger
// ids, presses repeated, cancels) is the pointer tracker's to say (engine/input/pointer_tracker.h).

#include <vector>

#include "engine/backend/web/page_geometry.h"
#include "engine/input/pointer_tracker.h"

namespace engine {

// One touch of a browser touch event: its identifier and where it is, in viewport CSS pixels.
struct WebTouch {
  long id = 0;
  glm::vec2 client{0.0f};
};

// The kinds of browser event, as the page names them.
enum class TouchPhase { Start, Move, End, Cancel };
enum class MousePhase { Down, Move, Up };

// The touches a touch event changed.
void reportTouches(TouchPhase phase, const std::vector<WebTouch>& changed, const PageGeometry& page,
                   std::vector<PointerReport>& out);
// A mouse event; `button` as the DOM numbers them (0 is the main button), read for downs and ups.
void reportMouse(MousePhase phase, int button, glm::vec2 client, const PageGeometry& page,
                 std::vector<PointerReport>& out);

}  // namespace engine
