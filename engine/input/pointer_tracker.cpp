/*
 * Turns pointer reports into finger events, with held_, the list of pointers now down, as its only
 * state. A press adds an entry and emits Down; a move, release or cancel must first find its
 * entry, and end emits the closing event and removes it. Reports have to arrive in the order they
 * happened, since each is judged by what the earlier ones left in held_.
 */
#include "engine/input/pointer_tracker.h"

#include <algorithm>

namespace engine {

PointerReport PointerReport::of(const PointerEvent& event) {
  const auto kind = [](PointerEvent::Type type) {
    switch (type) {
      case PointerEvent::Type::Down: return Kind::Press;
      case PointerEvent::Type::Move: return Kind::Move;
      case PointerEvent::Type::Up: return Kind::Release;
      case PointerEvent::Type::Cancel: return Kind::Cancel;
    }
    return Kind::Cancel;
  };
  return {kind(event.type), PointerSource::finger(event.finger), event.position};
}

void PointerTracker::track(const std::vector<PointerReport>& reports, std::vector<PointerEvent>& out) {
  for (const PointerReport& report : reports) track(report, out);
}

void PointerTracker::track(const PointerReport& report, std::vector<PointerEvent>& out) {
  if (report.kind == PointerReport::Kind::Press) {
    press(report, out);
    return;
  }
  if (report.kind == PointerReport::Kind::CancelAll) {
    std::sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.finger < b.finger; });
    // Emitted here rather than through end, which would erase from held_ while this loop walks it.
    for (const Held& held : held_) out.push_back({PointerEvent::Type::Cancel, held.finger, held.position});
    held_.clear();
    return;
  }
  Held* held = find(report.source);
  if (!held) return;
  switch (report.kind) {
    case PointerReport::Kind::Move:
      held->position = report.position;
      out.push_back({PointerEvent::Type::Move, held->finger, held->position});
      return;
    case PointerReport::Kind::Release:
      end(*held, PointerEvent::Type::Up, report.position, out);
      // end erases the entry, so held dangles from here on.
      return;
    default:
      // A platform reports a cancel where it likes; the finger lets go where it was last seen.
      end(*held, PointerEvent::Type::Cancel, held->position, out);
      return;
  }
}

void PointerTracker::press(const PointerReport& report, std::vector<PointerEvent>& out) {
  if (Held* held = find(report.source)) {
    // With the pointer held at (100, 100), a press at (100.5, 100) changes nothing, not even the
    // held position; one at (103, 100) gives Cancel at (100, 100), then Down at (103, 100).
    if (glm::distance(held->position, report.position) <= kSamePlace) return;
    end(*held, PointerEvent::Type::Cancel, held->position, out);
  }
  // Asked for after end has freed the old entry, so a touch pressed again can get its number back.
  const int finger = fingerFor(report.source);
  if (fingerTaken(finger)) return;
  held_.push_back({report.source, finger, report.position});
  out.push_back({PointerEvent::Type::Down, finger, report.position});
}

void PointerTracker::end(Held& held, PointerEvent::Type type, glm::vec2 position, std::vector<PointerEvent>& out) {
  // held is an element of held_, so its number is read before the erase.
  out.push_back({type, held.finger, position});
  held_.erase(held_.begin() + (&held - held_.data()));
}

PointerTracker::Held* PointerTracker::find(const PointerSource& source) {
  const auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.source == source; });
  return it == held_.end() ? nullptr : &*it;
}

bool PointerTracker::fingerTaken(int finger) const {
  return std::any_of(held_.begin(), held_.end(), [finger](const Held& h) { return h.finger == finger; });
}

int PointerTracker::fingerFor(const PointerSource& source) const {
  switch (source.kind) {
    case PointerSource::Kind::Mouse: return 0;
    case PointerSource::Kind::Finger: return static_cast<int>(source.id);
    case PointerSource::Kind::Touch: break;
  }
  // With fingers 1 and 3 held a new touch gets 2; 0 is left to the mouse.
  int finger = 1;
  while (fingerTaken(finger)) ++finger;
  return finger;
}

}  // namespace engine
