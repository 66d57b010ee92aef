/*
 * Builds small hand-written state machines that wait and then call back. Each moveNext call
 * switches on the current step: a new routine normally hands out its wait, a waiting one either
 * suspends again or finishes, and a finished one only answers false. After a true answer,
 * current() tells the caller what to wait for. The factory functions at the end just wrap these
 * classes in shared pointers, so clocks are read and callbacks checked only once moveNext runs.
 */
#include "framework/utility/RoutineUtility.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/time/time.h"

namespace tq::vorn::framework::utility {
namespace {

// An empty std::function would throw std::bad_function_call without saying where; this check names
// the routine instead.
void Call(const std::function<void()>& callback, const char* routine) {
  if (!callback)
    throw std::invalid_argument(std::string(routine) + " was given no callback; pass the action to run after the wait");
  callback();
}

// Step 0 when new, 1 while suspended after its wait; finished after its last step, after which
// moveNext keeps answering false and leaves the state as it was.
class StepMachine : public engine::Enumerator {
 public:
  // The pointer refers to storage inside this object, and the next Suspend replaces what it points
  // at.
  const engine::WaitInstruction* current() const override { return current_ ? &*current_ : nullptr; }

 protected:
  enum class Step { New, Waiting, Finished };

  // An empty wait makes current() null, which stands for a plain resume on the next frame.
  bool Suspend(std::optional<engine::WaitInstruction> wait) {
    current_ = std::move(wait);
    step_ = Step::Waiting;
    return true;
  }
  bool Finish() {
    step_ = Step::Finished;
    return false;
  }

  Step step_ = Step::New;

 private:
  std::optional<engine::WaitInstruction> current_;
};

// Hands out one wait, then calls back.
class WaitThenCall final : public StepMachine {
 public:
  WaitThenCall(engine::WaitInstruction wait, std::function<void()> callback, const char* name)
      : wait_(std::move(wait)), callback_(std::move(callback)), name_(name) {}

  bool moveNext() override {
    switch (step_) {
      case Step::New: return Suspend(wait_);
      case Step::Waiting:
        // Finishing comes before the callback so that a callback that throws, or steps this
        // routine again, cannot make it run twice.
        Finish();
        Call(callback_, name_);
        return false;
      case Step::Finished: return false;
    }
    return false;
  }

 private:
  engine::WaitInstruction wait_;
  std::function<void()> callback_;
  // Not owned: the factories pass string literals, which live as long as the program.
  const char* name_;
};

class WaitUntilRoutine final : public StepMachine {
 public:
  WaitUntilRoutine(std::function<bool()> action, std::function<void()> callback)
      : action_(std::move(action)), callback_(std::move(callback)) {}

  bool moveNext() override {
    switch (step_) {
      case Step::New:
        // The scheduler treats a missing condition as already true; refuse it here instead.
        if (!action_) {
          Finish();
          throw std::invalid_argument("WaitUntil was given no condition; pass a function that returns true when done");
        }
        return Suspend(engine::WaitUntil{action_});
      case Step::Waiting:
        Finish();
        Call(callback_, "WaitUntil");
        return false;
      case Step::Finished: return false;
    }
    return false;
  }

 private:
  std::function<bool()> action_;
  std::function<void()> callback_;
};

class WaitForEndOfNFrameRoutine final : public StepMachine {
 public:
  WaitForEndOfNFrameRoutine(int frameCount, std::function<void()> callback)
      : frameCount_(frameCount), callback_(std::move(callback)) {}

  bool moveNext() override {
    switch (step_) {
      case Step::New: counter_ = 0; break;
      case Step::Waiting: ++counter_; break;
      case Step::Finished: return false;
    }
    // With frameCount 2 the start and the first resume suspend at counts 0 and 1, and the second
    // resume reaches 2 and calls back.
    if (counter_ < frameCount_) return Suspend(std::nullopt);
    Finish();
    Call(callback_, "WaitForEndOfNFrame");
    return false;
  }

 private:
  int frameCount_;
  std::function<void()> callback_;
  std::int32_t counter_ = 0;
};

class WaitForRealTimeRoutine final : public StepMachine {
 public:
  WaitForRealTimeRoutine(float delay, const engine::Time& time) : delay_(delay), time_(time) {}

  bool moveNext() override {
    switch (step_) {
      // The deadline counts from the first step, not from construction, so a delay of 0 or less
      // finishes right there without suspending.
      case Step::New: endTime_ = Now() + delay_; break;
      case Step::Waiting: break;
      case Step::Finished: return false;
    }
    if (Now() < endTime_) return Suspend(std::nullopt);
    return Finish();
  }

 private:
  float Now() const { return static_cast<float>(time_.realtimeSinceStartup()); }

  float delay_;
  // Held by reference, so the clock must outlive the routine.
  const engine::Time& time_;
  float endTime_ = 0.0f;
};

}  // namespace

// A missing callback goes unnoticed here and throws only after the wait.
std::shared_ptr<engine::Enumerator> RoutineUtility::WaitAndDo(float time, std::function<void()> callback) {
  return std::make_shared<WaitThenCall>(engine::WaitSeconds{time}, std::move(callback), "WaitAndDo");
}

std::shared_ptr<engine::Enumerator> RoutineUtility::WaitForEndOfFrame(std::function<void()> callback) {
  return std::make_shared<WaitThenCall>(engine::EndOfFrame{}, std::move(callback), "WaitForEndOfFrame");
}

std::shared_ptr<engine::Enumerator> RoutineUtility::WaitForEndOfNFrame(int frameCount, std::function<void()> callback) {
  return std::make_shared<WaitForEndOfNFrameRoutine>(frameCount, std::move(callback));
}

std::shared_ptr<engine::Enumerator> RoutineUtility::WaitUntil(std::function<bool()> action,
                                                              std::function<void()> callback) {
  return std::make_shared<WaitUntilRoutine>(std::move(action), std::move(callback));
}

std::shared_ptr<engine::Enumerator> RoutineUtility::WaitForRealTime(float delay, const engine::Time& time) {
  return std::make_shared<WaitForRealTimeRoutine>(delay, time);
}

}  // namespace tq::vorn::framework::utility
