#pragma once
// Routine: a C++20 coroutine that the routine scheduler resumes across frames.
//
//   engine::Routine Blink::run() {
//     co_await engine::WaitSeconds{0.5f};   // game time
//     co_await engine::NextFrame{};
//     co_await otherRoutine();              // runs another routine to its end inside this one
//   }
//   startRoutine(run());
//
// Nothing runs until the routine is started; its first step then runs at once. A routine written as a
// member function may use `this` freely: it is stopped before its component is destroyed.

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/routine/enumerator.h"

namespace engine {

class Routine final : public Enumerator {
 public:
  struct promise_type {
    std::optional<WaitInstruction> current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <class W, class = std::enable_if_t<std::is_constructible_v<WaitInstruction, W&&>>>
    std::suspend_always await_transform(W&& wait) {
      current.emplace(std::forward<W>(wait));
      return {};
    }
    std::suspend_always await_transform(Routine&& nested) {
      current.emplace(WaitFor(std::make_shared<Routine>(std::move(nested))));
      return {};
    }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() override {
    if (handle_) handle_.destroy();
  }

  // Resumes the coroutine up to its next wait; rethrows what its body threw (the routine then ends).
  bool moveNext() override {
    if (!handle_ || handle_.done()) return false;
    handle_.promise().current.reset();
    handle_.resume();
    if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
    return !handle_.done();
  }
  const WaitInstruction* current() const override {
    if (!handle_ || handle_.done() || !handle_.promise().current) return nullptr;
    return &*handle_.promise().current;
  }
  bool done() const { return !handle_ || handle_.done(); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
