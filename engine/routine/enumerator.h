#pragma once
// The step-by-step protocol the routine scheduler drives, and the wait instructions a step hands it.
//
// A routine is an Enumerator: moveNext() runs its next step and returns false once it has finished;
// current() is the wait the last step handed out (null: resume in the next frame). Routines written as
// coroutines (Routine, routine.h) and hand-written state machines both speak it.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <variant>

namespace engine {

class Enumerator;

struct NextFrame {};
// Seconds of game time: stands still while the time scale is 0.
struct WaitSeconds {
  float seconds;
};
// Seconds of real time: passes whatever the time scale.
struct WaitRealSeconds {
  float seconds;
};
// Until the end of the current frame, after it has been drawn.
struct EndOfFrame {};
// Checked once per frame, from the next frame on, until the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
};
// Until another routine has run to its end (it is driven inside the waiting one).
using WaitFor = std::shared_ptr<Enumerator>;

using WaitInstruction = std::variant<NextFrame, WaitSeconds, WaitRealSeconds, EndOfFrame, WaitUntil, WaitFor>;

// Raised by reset() on routines that cannot be rewound.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Enumerator {
 public:
  virtual ~Enumerator() = default;
  // Runs the next step; false when the routine has ended (and on every call after that).
  virtual bool moveNext() = 0;
  // The wait handed out by the last step, or null for none (resume next frame).
  virtual const WaitInstruction* current() const = 0;
  // Rewinding is not supported by the engine's routines.
  virtual void reset() { throw NotSupportedError("this routine cannot be reset"); }
  virtual void dispose() {}
};

// Names one started routine; an empty handle names none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
