#pragma once
// PointerTracker: the one set of rules by which every platform's pointers become the engine's
// fingers. A backend only reports what its platform says, in screen pixels (origin bottom left):
// a pointer pressed, moved, released or cancelled, or every pointer taken away at once. The frame
// passes those reports, and the finger events queued with Engine::queuePointer, through one tracker,
// so the UI and Input always get a well-formed stream: a down for a finger that is up, its moves,
// then one up or one cancel.
//
//   finger ids     the mouse is finger 0; a touch takes the smallest finger from 1 up that is free,
//                  for as long as it is down; a numbered finger (headless scripts, the player bot) is
//                  the finger it names, and a press of one that another pointer holds is dropped
//   repeated press a press of a pointer that is already down means its release was lost: the held
//                  finger is cancelled where it was last seen, and the press starts afresh; unless it
//                  comes within kSamePlace of where the pointer is, which is the same press sent twice
//                  and changes nothing
//   not down       moves, releases and cancels of a pointer that is not down are dropped (a hovering
//                  mouse, the end of a touch that was already let go)
//   cancel         lets the finger go where it was last seen, wherever the platform says it is
//   cancel all     the app lost focus or went to the background: every held finger is cancelled at
//                  its last position, in the order of their numbers

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/pointer_event.h"

namespace engine {

// A pointer as its platform names it.
struct PointerSource {
  enum class Kind { Mouse, Touch, Finger };
  Kind kind = Kind::Mouse;
  std::int64_t id = 0;  // a touch's platform id, or a numbered finger's number

  static PointerSource mouse() { return {Kind::Mouse, 0}; }
  static PointerSource touch(std::int64_t platformId) { return {Kind::Touch, platformId}; }
  static PointerSource finger(int index) { return {Kind::Finger, index}; }
  bool operator==(const PointerSource&) const = default;
};

// One thing a platform said about its pointers.
struct PointerReport {
  enum class Kind { Press, Move, Release, Cancel, CancelAll };
  Kind kind = Kind::Press;
  PointerSource source;
  glm::vec2 position{0.0f};

  // The system took every pointer away (focus lost, the app sent to the background, a hidden page).
  static PointerReport cancelAll() { return {Kind::CancelAll, {}, {}}; }
  // A finger event of the engine's own (a headless script, the player bot) as a numbered finger's report.
  static PointerReport of(const PointerEvent& event);
};

class PointerTracker {
 public:
  // How near, in pixels, a repeated press must be to where its pointer is to count as the same press.
  static constexpr float kSamePlace = 1.0f;

  // Appends the finger events the reports make, in order.
  void track(const std::vector<PointerReport>& reports, std::vector<PointerEvent>& out);
  void track(const PointerReport& report, std::vector<PointerEvent>& out);
  // Fingers down now.
  int heldCount() const { return static_cast<int>(held_.size()); }

 private:
  struct Held {
    PointerSource source;
    int finger;
    glm::vec2 position;
  };
  Held* find(const PointerSource& source);
  bool fingerTaken(int finger) const;
  int fingerFor(const PointerSource& source) const;
  void press(const PointerReport& report, std::vector<PointerEvent>& out);
  // Ends the held pointer's finger as `type` at `position`.
  void end(Held& held, PointerEvent::Type type, glm::vec2 position, std::vector<PointerEvent>& out);

  std::vector<Held> held_;
};

}  // namespace engine
