#pragma once
// RoutineUtility: ready-made routines that wait in one of the engine's ways and then run a callback,
// so that code can act after some seconds, at the end of the frame, after some frames or once a
// condition holds without writing a routine of its own. Nothing runs until the routine is started:
//
//   startRoutine(RoutineUtility::WaitAndDo(0.5f, [this] { Hide(); }));
//
// Each is a small step machine speaking engine::Enumerator: current() is the wait last handed out
// (null for a plain next-frame resume), dispose() does nothing, reset() throws
// engine::NotSupportedError. A missing callback (or condition) throws std::invalid_argument at the
// step that would call it; the scheduler logs it and ends the routine.

#include <functional>
#include <memory>

#include "engine/routine/enumerator.h"

namespace engine {
class Time;
}

namespace tq::vorn::framework::utility {

class RoutineUtility {
 public:
  // Waits `time` seconds of game time (standing still while the time scale is 0), then calls back.
  static std::shared_ptr<engine::Enumerator> WaitAndDo(float time, std::function<void()> callback);
  // Waits until the end of the current frame, after it has been drawn, then calls back.
  static std::shared_ptr<engine::Enumerator> WaitForEndOfFrame(std::function<void()> callback);
  // Lets `frameCount` frames pass, one next-frame resume each, then calls back; 0 or less calls back
  // at once, inside the start.
  static std::shared_ptr<engine::Enumerator> WaitForEndOfNFrame(int frameCount, std::function<void()> callback);
  // Waits until `action` returns true (the scheduler asks once per frame), then calls back.
  static std::shared_ptr<engine::Enumerator> WaitUntil(std::function<bool()> action, std::function<void()> callback);
  // Waits `delay` seconds of real time, which passes whatever the time scale, reading the clock of
  // `time` once per frame (the engine's Time, which outlives its routines). Meant to be awaited from
  // another routine: co_await engine::WaitFor(RoutineUtility::WaitForRealTime(1.0f, engine().time())).
  static std::shared_ptr<engine::Enumerator> WaitForRealTime(float delay, const engine::Time& time);
};

}  // namespace tq::vorn::framework::utility
