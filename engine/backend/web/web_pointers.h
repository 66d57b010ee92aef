#pragma once
// WebPointers: the browser's mouse and touch events as the engine's pointer events, in drawing pixels
// from the canvas's bottom left. The mouse is finger 0 and only its main button presses; each touch
// gets the smallest free index from 1 up for as long as it is down, so two fingers are two pointers.
// A cancelled touch (the browser took it for a gesture, a call came in) releases its finger as a
// cancel, and cancelAll does so for every held pointer when the page loses focus or is hidden.

#include <vector>

#include "engine/backend/web/page_geometry.h"
#include "engine/input/pointer_event.h"

namespace engine {

// One touch of a browser touch event: its identifier and where it is, in viewport CSS pixels.
struct WebTouch {
  long id = 0;
  glm::vec2 client{0.0f};
};

class WebPointers {
 public:
  // Where the canvas is: pointers are placed with the geometry current when their event comes.
  void setGeometry(const PageGeometry& geometry) { geometry_ = geometry; }

  // The touches a touch event changed, by kind of event.
  void touchesStarted(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out);
  void touchesMoved(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out);
  void touchesEnded(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out);
  void touchesCancelled(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out);

  // Mouse events; `button` as the DOM numbers them (0 is the main button).
  void mousePressed(int button, glm::vec2 client, std::vector<PointerEvent>& out);
  void mouseMoved(glm::vec2 client, std::vector<PointerEvent>& out);
  void mouseReleased(int button, glm::vec2 client, std::vector<PointerEvent>& out);

  // Cancels every held pointer at its last position.
  void cancelAll(std::vector<PointerEvent>& out);
  int heldCount() const { return static_cast<int>(touches_.size()) + (mouseDown_ ? 1 : 0); }

 private:
  struct Touch {
    long id;
    int finger;
    glm::vec2 position;
  };
  Touch* find(long id);
  int freeFinger() const;
  // Ends the touches as `type` (Up or Cancel).
  void release(const std::vector<WebTouch>& changed, PointerEvent::Type type, std::vector<PointerEvent>& out);

  PageGeometry geometry_;
  std::vector<Touch> touches_;
  bool mouseDown_ = false;
  glm::vec2 mousePosition_{0.0f};
};

}  // namespace engine
