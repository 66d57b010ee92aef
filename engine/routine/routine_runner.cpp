#include "engine/routine/routine_runner.h"

#include <algorithm>
#include <string>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace engine {

struct RoutineRunner::Running {
  enum class Wait { Frame, GameTime, RealTime, Until, EndOfFrame };

  std::uint64_t id = 0;
  const void* owner = nullptr;
  std::weak_ptr<LifeToken> ownerLife;
  const LogContext* ownerContext = nullptr;
  // The started routine first; a routine it waits for is pushed on top and driven first.
  std::vector<std::shared_ptr<Enumerator>> stack;
  Wait wait = Wait::Frame;
  double until = 0.0;
  std::int64_t frame = 0;
  std::uint64_t phase = 0;
  std::function<bool()> condition;
  bool finished = false;
};

RoutineRunner::RoutineRunner(Engine& engine) : engine_(engine) {}

RoutineRunner::~RoutineRunner() = default;

RoutineHandle RoutineRunner::start(const RoutineOwner& owner, std::shared_ptr<Enumerator> routine) {
  if (!routine) {
    log::error("startRoutine was given no routine", owner.context);
    return {};
  }
  auto entry = std::make_unique<Running>();
  entry->id = nextId_++;
  entry->owner = owner.key;
  entry->ownerLife = owner.life;
  entry->ownerContext = owner.context;
  entry->stack.push_back(std::move(routine));
  Running& running = *entry;
  running_.push_back(std::move(entry));
  const RoutineHandle handle{running.id};
  advance(running);
  return handle;
}

// Index loops: dropping a routine's frames runs its locals' destructors, which may start routines.
void RoutineRunner::stop(RoutineHandle handle) {
  for (std::size_t i = 0; i < running_.size(); ++i)
    if (running_[i]->id == handle.id) finish(*running_[i]);
}

void RoutineRunner::stopAll(const void* ownerKey) {
  for (std::size_t i = 0; i < running_.size(); ++i)
    if (running_[i]->owner == ownerKey && !running_[i]->finished) finish(*running_[i]);
}

void RoutineRunner::finish(Running& routine) {
  routine.finished = true;
  // Let go of the routine's frames now, while its component still exists: a member routine's locals
  // may refer to it. A step that is running holds its own enumerator until it returns.
  std::vector<std::shared_ptr<Enumerator>> stack = std::move(routine.stack);
  routine.stack.clear();
}

const LogContext* RoutineRunner::ownerContext(const Running& routine) const {
  return routine.ownerLife.expired() ? nullptr : routine.ownerContext;
}

bool RoutineRunner::isRunning(RoutineHandle handle) const {
  for (const auto& r : running_)
    if (r->id == handle.id) return !r->finished && !r->ownerLife.expired();
  return false;
}

std::size_t RoutineRunner::runningCount() const {
  return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](const auto& r) {
    return !r->finished && !r->ownerLife.expired();
  }));
}

void RoutineRunner::advance(Running& routine) {
  for (;;) {
    // Hold the enumerator: the routine may be stopped (and later dropped) from inside its own step.
    const std::shared_ptr<Enumerator> top = routine.stack.back();
    bool more = false;
    if (!guardedCall("a routine", ownerContext(routine), [&] { more = top->moveNext(); })) {
      finish(routine);
      return;
    }
    if (routine.finished) return;
    if (more) {
      const WaitInstruction* wait = top->current();
      if (wait && std::holds_alternative<WaitFor>(*wait) && std::get<WaitFor>(*wait)) {
        routine.stack.push_back(std::get<WaitFor>(*wait));
        continue;  // the awaited routine's first step runs now
      }
      suspend(routine, wait);
      return;
    }
    routine.stack.pop_back();
    if (routine.stack.empty()) {
      finish(routine);
      return;
    }
    // The awaited routine ended: its waiter goes on at once.
  }
}

void RoutineRunner::suspend(Running& routine, const WaitInstruction* wait) {
  const Time& time = engine_.time();
  routine.frame = time.frameCount();
  routine.phase = phase_;
  routine.condition = nullptr;
  routine.wait = Running::Wait::Frame;
  if (!wait) return;
  if (const auto* s = std::get_if<WaitSeconds>(wait)) {
    routine.wait = Running::Wait::GameTime;
    routine.until = time.time() + static_cast<double>(s->seconds);
  } else if (const auto* r = std::get_if<WaitRealSeconds>(wait)) {
    routine.wait = Running::Wait::RealTime;
    routine.until = time.realtimeSinceStartup() + static_cast<double>(r->seconds);
  } else if (std::holds_alternative<EndOfFrame>(*wait)) {
    routine.wait = Running::Wait::EndOfFrame;
  } else if (const auto* u = std::get_if<WaitUntil>(wait)) {
    routine.wait = Running::Wait::Until;
    routine.condition = u->condition;
  }
}

bool RoutineRunner::ready(Running& routine) {
  const Time& time = engine_.time();
  if (time.frameCount() <= routine.frame) return false;
  switch (routine.wait) {
    case Running::Wait::Frame: return true;
    case Running::Wait::GameTime: return time.time() >= routine.until;
    case Running::Wait::RealTime: return time.realtimeSinceStartup() >= routine.until;
    case Running::Wait::EndOfFrame: return false;
    case Running::Wait::Until:
      if (!routine.condition) return true;
      bool met = false;
      if (guardedCall("a routine's wait condition", ownerContext(routine), [&] { met = routine.condition(); })) return met;
      finish(routine);
      return false;
  }
  return false;
}

void RoutineRunner::resumeFrameWaits() {
  ++phase_;
  // Routines started during this pass already ran their first step; they wait for the next frame.
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running& r = *running_[i];
    if (r.finished || r.ownerLife.expired()) {
      finish(r);
      continue;
    }
    if (r.wait != Running::Wait::EndOfFrame && ready(r) && !r.finished) advance(r);
  }
  compact();
}

void RoutineRunner::resumeEndOfFrame() {
  const std::uint64_t phase = ++phase_;
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running& r = *running_[i];
    if (r.finished || r.ownerLife.expired()) {
      finish(r);
      continue;
    }
    if (r.wait == Running::Wait::EndOfFrame && r.phase < phase) advance(r);
  }
  compact();
}

void RoutineRunner::compact() {
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& r) { return r->finished; }),
                 running_.end());
}

}  // namespace engine
