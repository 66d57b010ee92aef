/*
 * Turns touch and mouse input into pointer events appended to the caller's queue. A start or press
 * records a held pointer, moves update its position, and an end or cancel drops it. Input that
 * matches no held pointer sends nothing, so each Move, Up or Cancel follows a Down.
 */
#include "engine/backend/web/web_pointers.h"

#include <algorithm>

namespace engine {

// The result points into touches_, so it is good only until the next push or erase.
WebPointers::Touch* WebPointers::find(long id) {
  const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  return it == touches_.end() ? nullptr : &*it;
}

// With fingers 1 and 3 down this gives 2. The loop ends because n touches can block at most n
// numbers.
int WebPointers::freeFinger() const {
  for (int finger = 1;; ++finger)
    if (std::none_of(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.finger == finger; }))
      return finger;
}

void WebPointers::touchesStarted(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out) {
  for (const WebTouch& touch : changed) {
    // A start for a touch already down means its end was lost: the browser reuses identifiers.
    if (Touch* held = find(touch.id)) {
      // Queued before the erase, after which held no longer points at this touch.
      out.push_back({PointerEvent::Type::Cancel, held->finger, held->position});
      touches_.erase(touches_.begin() + (held - touches_.data()));
    }
    // Picked after the stale touch is gone, so its finger number can be used again at once.
    const Touch added{touch.id, freeFinger(), geometry_.toScreen(touch.client)};
    touches_.push_back(added);
    out.push_back({PointerEvent::Type::Down, added.finger, added.position});
  }
}

void WebPointers::touchesMoved(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out) {
  for (const WebTouch& touch : changed) {
    Touch* held = find(touch.id);
    // A touch dropped by cancelAll may still be on the screen; its later moves are skipped.
    if (!held) continue;
    held->position = geometry_.toScreen(touch.client);
    out.push_back({PointerEvent::Type::Move, held->finger, held->position});
  }
}

void WebPointers::release(const std::vector<WebTouch>& changed, PointerEvent::Type type, std::vector<PointerEvent>& out) {
  for (const WebTouch& touch : changed) {
    Touch* held = find(touch.id);
    if (!held) continue;
    // A cancel stays where the finger was last seen; an end is where it lifted.
    const glm::vec2 at = type == PointerEvent::Type::Up ? geometry_.toScreen(touch.client) : held->position;
    out.push_back({type, held->finger, at});
    touches_.erase(touches_.begin() + (held - touches_.data()));
  }
}

void WebPointers::touchesEnded(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out) {
  release(changed, PointerEvent::Type::Up, out);
}

void WebPointers::touchesCancelled(const std::vector<WebTouch>& changed, std::vector<PointerEvent>& out) {
  release(changed, PointerEvent::Type::Cancel, out);
}

void WebPointers::mousePressed(int button, glm::vec2 client, std::vector<PointerEvent>& out) {
  if (button != 0 || mouseDown_) return;
  mouseDown_ = true;
  mousePosition_ = geometry_.toScreen(client);
  out.push_back({PointerEvent::Type::Down, 0, mousePosition_});
}

void WebPointers::mouseMoved(glm::vec2 client, std::vector<PointerEvent>& out) {
  if (!mouseDown_) return;
  mousePosition_ = geometry_.toScreen(client);
  out.push_back({PointerEvent::Type::Move, 0, mousePosition_});
}

void WebPointers::mouseReleased(int button, glm::vec2 client, std::vector<PointerEvent>& out) {
  // A release can arrive after cancelAll, or for a press this class never took; with nothing held
  // it sends no Up.
  if (button != 0 || !mouseDown_) return;
  mouseDown_ = false;
  mousePosition_ = geometry_.toScreen(client);
  out.push_back({PointerEvent::Type::Up, 0, mousePosition_});
}

// Forgetting the held state as well means a second call sends nothing, and late ends or releases
// find no pointer to finish.
void WebPointers::cancelAll(std::vector<PointerEvent>& out) {
  if (mouseDown_) out.push_back({PointerEvent::Type::Cancel, 0, mousePosition_});
  mouseDown_ = false;
  for (const Touch& touch : touches_) out.push_back({PointerEvent::Type::Cancel, touch.finger, touch.position});
  touches_.clear();
}

}  // namespace engine
