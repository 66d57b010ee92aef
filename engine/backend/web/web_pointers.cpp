/*
 * Each browser event becomes zero or more pointer reports added to the end of the caller's list;
 * nothing is kept between calls, so pairing presses with releases is left to whoever reads the
 * list.
 */
#include "engine/backend/web/web_pointers.h"

namespace engine {

void reportTouches(TouchPhase phase, const std::vector<WebTouch>& changed, const PageGeometry& page,
                   std::vector<PointerReport>& out) {
  const PointerReport::Kind kind = phase == TouchPhase::Start  ? PointerReport::Kind::Press
                                   : phase == TouchPhase::Move ? PointerReport::Kind::Move
                                   : phase == TouchPhase::End  ? PointerReport::Kind::Release
                                                               : PointerReport::Kind::Cancel;
  // Two changed touches add two reports of the same kind, in the browser's order; earlier entries
  // in `out` stay.
  for (const WebTouch& touch : changed) out.push_back({kind, PointerSource::touch(touch.id), page.toScreen(touch.client)});
}

void reportMouse(MousePhase phase, int button, glm::vec2 client, const PageGeometry& page,
                 std::vector<PointerReport>& out) {
  // A move passes whatever `button` holds; a down or up with button 2 adds nothing.
  if (phase != MousePhase::Move && button != 0) return;
  const PointerReport::Kind kind = phase == MousePhase::Down ? PointerReport::Kind::Press
                                   : phase == MousePhase::Move ? PointerReport::Kind::Move
                                                               : PointerReport::Kind::Release;
  out.push_back({kind, PointerSource::mouse(), page.toScreen(client)});
}

}  // namespace engine
